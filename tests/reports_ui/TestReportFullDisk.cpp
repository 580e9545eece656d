// Every export format on a full disk, through the core's save and the preview's save of
// prepared pages: the save fails with the system's reason in Portuguese, nothing is left
// under the target's name (nor a temporary file), and an older file stays as it was.
// The disk is a small tmpfs mounted for the test, which needs root; without it the test is
// skipped.
#include "common/SampleReport.h"
#include "common/TestSupport.h"
#include "framework/CapturaStderr.h"
#include "framework/Errors.h"
#include "reports/ZNReportLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vela {
namespace {

using test::FileBytes;
using test::RowsForPages;
using test::SampleReport;

constexpr qint64 kReserve = 16 * 1024;

bool Succeeds(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class ReportFullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        disk = dir.filePath(QStringLiteral("disco"));
        ASSERT_TRUE(QDir().mkpath(disk));
        if (!Succeeds(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                QStringLiteral("size=512k"), QStringLiteral("tmpfs"), disk}))
            GTEST_SKIP() << "mount -t tmpfs failed (no privilege to mount here)";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted && !Succeeds(QStringLiteral("umount"), {disk}))
            Succeeds(QStringLiteral("umount"), {QStringLiteral("-l"), disk});
    }

    // Fills the disk, then frees `left` bytes.
    void Fill(qint64 left)
    {
        QFile fill(disk + QStringLiteral("/enchimento"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'z');
        while (fill.write(block) == block.size()) {
        }
        fill.close();
        if (left > 0) {
            QFile reserve(disk + QStringLiteral("/enchimento"));
            ASSERT_TRUE(reserve.resize(std::max<qint64>(0, reserve.size() - left)));
        }
    }

    QStringList Entries() const
    {
        return QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
    QString disk;
    bool mounted = false;
};

TEST_F(ReportFullDisk, EveryFormatFailsWithTheReasonAndLeavesNoFile)
{
    const TReport report = SampleReport(RowsForPages(60));
    const TReportDocument prepared = report.Prepare();
    struct Case {
        const char *code;
        bool preview;  // the preview saves the pages it holds
        qint64 left;   // bytes free when the save starts
    };
    std::vector<Case> cases;
    for (const char *code : {"PDF", "XLSReport", "HTMLFile", "DOC"})
        for (const bool preview : {false, true})
            for (const qint64 left : {qint64(0), kReserve})
                cases.push_back({code, preview, left});

    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.preview ? " preview" : " core") + " left " + std::to_string(c.left));
        const QString code = QString::fromLatin1(c.code);
        // The file is larger than what is left, so that the failure comes in the middle of it.
        const QString roomy = dir.filePath(QStringLiteral("cabe.") + code);
        ASSERT_TRUE(TZNReportLib::SaveDocument(prepared, report.Title(), roomy, code));
        ASSERT_GT(QFileInfo(roomy).size(), 2 * kReserve);

        const QString older = disk + QStringLiteral("/antigo.") + code;
        {
            QFile file(older);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("conteúdo anterior");
        }
        const QString target = disk + QStringLiteral("/novo.") + code;
        Fill(c.left);
        try {
            if (c.preview)
                TZNReportLib::SaveDocument(prepared, report.Title(), target, code);
            else
                TZNReportLib::SaveToFile(report, target, code);
            ADD_FAILURE() << "the save reported success";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo. ")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("não há espaço livre no dispositivo")))
                << error.message().toStdString();
        }
        // Then the older file, which must come out of a failed save as it was.
        try {
            if (c.preview)
                TZNReportLib::SaveDocument(prepared, report.Title(), older, code);
            else
                TZNReportLib::SaveToFile(report, older, code);
            ADD_FAILURE() << "the save over the older file reported success";
        } catch (const Error &) {
        }
        EXPECT_EQ(Entries(), (QStringList{QStringLiteral("antigo.") + code, QStringLiteral("enchimento")}));
        EXPECT_EQ(FileBytes(older), QByteArray("conteúdo anterior"));
        QFile::remove(older);
        QFile::remove(disk + QStringLiteral("/enchimento"));
    }
}

// The spreadsheet library says why it failed only on stderr: its words come inside our
// message, after ours, and nothing reaches stderr.
TEST_F(ReportFullDisk, TheSpreadsheetLibrarysOwnWordsComeInsideTheMessage)
{
    const TReport report = SampleReport(RowsForPages(60));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // The library builds the workbook in a private temporary folder: on the full disk.
    qputenv("TMPDIR", QFile::encodeName(disk));
    Fill(0);
    TCapturaStderr stderrDoTeste;
    QString mensagem;
    try {
        TZNReportLib::SaveToFile(report, dir.filePath(QStringLiteral("planilha.xlsx")), QStringLiteral("XLSReport"));
        ADD_FAILURE() << "the save reported success";
    } catch (const Error &error) {
        mensagem = error.message();
    }
    const QString impresso = stderrDoTeste.Terminar();
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    EXPECT_TRUE(impresso.isEmpty()) << impresso.toStdString();
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo. ")))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("[ERROR]"))) << mensagem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("planilha.xlsx"))));
}

}  // namespace
}  // namespace vela
