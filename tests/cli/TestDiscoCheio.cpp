// `banco salvar-como` onto a full disk: the reason follows our sentence, and no copy is left
// under the target's name. The disk is a small tmpfs mounted for the test (root only).
#include "cli/RegistroDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

using namespace vela::test;

namespace {

bool Rodar(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

TEST(DiscoCheio, SalvarComoSaysWhyTheCopyFailed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempHome home;
    const QString dados = CriarBancoComRegistro(home);
    const QString disco = home.Path(QStringLiteral("disco"));
    ASSERT_TRUE(QDir().mkpath(disco));
    if (!Rodar(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                         QStringLiteral("size=512k"), QStringLiteral("tmpfs"), disco}))
        GTEST_SKIP() << "mount -t tmpfs failed (no privilege to mount here)";
    const CliRun run = RunVela(home, {QStringLiteral("--banco"), dados, QStringLiteral("banco"),
                                      QStringLiteral("salvar-como"), disco + QStringLiteral("/copia.sipd")});
    const QStringList restos = QDir(disco).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!Rodar(QStringLiteral("umount"), {disco}))
        Rodar(QStringLiteral("umount"), {QStringLiteral("-l"), disco});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QStringList linhas = run.err.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 2) << run.err.toStdString();
    EXPECT_EQ(linhas.first(), QStringLiteral("Erro ao tentar salvar o banco de dados"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("espaço"))) << run.err.toStdString();
    EXPECT_TRUE(restos.isEmpty()) << restos.join(QLatin1Char(' ')).toStdString();
    // The data file is still the open one, untouched.
    const CliRun info = RunVela(home, {QStringLiteral("banco"), QStringLiteral("info")});
    EXPECT_TRUE(info.out.contains(dados)) << info.out.toStdString();
}
