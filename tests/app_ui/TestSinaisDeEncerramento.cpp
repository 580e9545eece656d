// The desktop program ends cleanly on the signals a session sends it: a real veladesk
// process, the data file free for the next program afterwards.
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace vela::test {
namespace {

// The program of this build under a name of its own: the program lets one instance run per
// executable name, and another veladesk on the machine must not answer for this one.
QString DesktopProgram(const TempHome &home)
{
    const QString built =
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/veladesk")).absoluteFilePath();
    const QString own = home.Path(QStringLiteral("veladesk-sinais-%1").arg(QCoreApplication::applicationPid()));
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(own).constData()) != 0)
        QFile::copy(built, own);
    return own;
}

struct SignalCase {
    const char *name;
    int signal;
    bool quarterOpen;  // false: the "no registration" notice is up, a modal loop runs
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.name; }

class SinaisDeEncerramentoTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SinaisDeEncerramentoTest, ProgramQuitsAndFreesTheDataFile)
{
    const SignalCase &c = GetParam();
    TempHome home;
    const QString dataFile = home.Path(QStringLiteral("vela.sipd"));
    if (c.quarterOpen) {
        ASSERT_EQ(RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), dataFile}).status, 0);
        const CliRun added = RunVela(
            home, {QStringLiteral("--banco"), dataFile, QStringLiteral("operadora"), QStringLiteral("incluir"),
                   QStringLiteral("--registro"), QStringLiteral("999997"), QStringLiteral("--cnpj"),
                   QStringLiteral("11222333000181"), QStringLiteral("--nome"), QStringLiteral("OPERADORA DE TESTE"),
                   QStringLiteral("--trimestre"), QStringLiteral("2024/01"), QStringLiteral("--beneficiarios"),
                   QStringLiteral("10"), QStringLiteral("--contratacao"), QStringLiteral("1=SNNN")});
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
    }

    QProcess desktop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    desktop.setProcessEnvironment(environment);
    desktop.start(DesktopProgram(home), {});
    ASSERT_TRUE(desktop.waitForStarted(10000)) << desktop.errorString().toStdString();
    // The settings file is written once the program runs its own code, handlers installed;
    // the data file is then open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(home.Path(QStringLiteral("vela.ini"))); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(dataFile); }, 60000));
    QTest::qWait(1500);

    ::kill(static_cast<pid_t>(desktop.processId()), c.signal);
    ASSERT_TRUE(desktop.waitForFinished(30000)) << "the program kept running after the signal";
    EXPECT_EQ(desktop.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.exitCode(), 128 + c.signal);

    const CliRun info = RunVela(home, {QStringLiteral("banco"), QStringLiteral("info"), dataFile});
    EXPECT_EQ(info.status, 0) << info.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sinais, SinaisDeEncerramentoTest,
                         ::testing::Values(SignalCase{"TermWithTheNoticeUp", SIGTERM, false},
                                           SignalCase{"TermWithAQuarterOpen", SIGTERM, true},
                                           SignalCase{"HangupWithAQuarterOpen", SIGHUP, true},
                                           SignalCase{"InterruptWithAQuarterOpen", SIGINT, true}),
                         [](const ::testing::TestParamInfo<SignalCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vela::test
