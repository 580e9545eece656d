// The program as installed: its desktop entry, its file types, and where the installed
// programs keep their settings and data.
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

using namespace vela::test;

namespace {

// Runs the desktop's tools and the installed program as child processes and checks what they leave
// behind. Execute reduces each run to a status and its merged output. The file type tests copy the
// package's files into a temporary folder and build a database there, so the answers come from the
// package and not from the machine. The last test installs the build under a temporary prefix and
// runs it with a home folder of its own. Children get a changed copy of the environment; only the
// MIME test alters that of the test process, because QMimeDatabase works inside it.
QString Packaging(const QString &name) { return QStringLiteral(VELA_TESTS_SOURCE_DIR "/../packaging/") + name; }

// A status of -1 stands for a run without a normal exit, so a check against 0 cannot take it for
// success.
struct Resultado {
    int status = -1;
    QString output;
};

// With an empty folder the child starts in the working directory of the test itself.
Resultado Execute(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  const QString &folder = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Tools often write their complaints to standard error; merged, they reach the output that the
    // failure messages print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Waits up to five minutes, since an install can outlast the default of 30 seconds. The wait
    // also fails when the program cannot be started, and errorString then tells which it was.
    if (!process.waitForFinished(300000))
        return {-1, process.errorString()};
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

}  // namespace

TEST(Instalacao, DesktopEntryIsValidAndOpensDataFiles)
{
    const Resultado run =
        Execute(QStringLiteral("desktop-file-validate"), {Packaging(QStringLiteral("veladesk.desktop"))});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // The validator can print warnings and still exit with 0, so the output has to be empty too.
    EXPECT_EQ(run.output, QString());
    // Split into lines, the entry is compared by whole lines: a longer line that merely contains
    // the expected text does not count.
    const QStringList lines =
        QString::fromUtf8(FileBytes(Packaging(QStringLiteral("veladesk.desktop")))).split(QLatin1Char('\n'));
    // The program takes the data file as its first argument.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=veladesk %f")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "MimeType=application/x-veladesk-dados;application/x-veladesk-backup;application/x-veladesk-sip;")));
    // The launcher's action opens the installed guide.
    EXPECT_TRUE(lines.contains(QStringLiteral("Actions=guia;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=xdg-open /usr/share/doc/veladesk/guia/index.html")));
}

TEST(Instalacao, ADoubleClickOnEachFileTypeStartsTheProgram)
{
    // The desktop's own answer (xdg-mime), from a desktop database of our own built by the
    // distribution's tool over the package's entry.
    QTemporaryDir share;
    // Desktop entries are looked up in the applications folder below each data directory, so the
    // copy needs this layout.
    const QString applications = share.filePath(QStringLiteral("share/applications"));
    ASSERT_TRUE(QDir().mkpath(applications));
    ASSERT_TRUE(QDir().mkpath(share.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(
        QFile::copy(Packaging(QStringLiteral("veladesk.desktop")), applications + QStringLiteral("/veladesk.desktop")));
    // Writes the cache that maps MIME types to entries; the queries below depend on it.
    const Resultado update = Execute(QStringLiteral("update-desktop-database"), {applications});
    ASSERT_EQ(update.status, 0) << update.output.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The list is replaced, not extended, so entries installed on the machine cannot answer the
    // query.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), share.filePath(QStringLiteral("share")));
    // Data and configuration folders of the user are moved away as well, since a default chosen
    // there would win over the package's entry.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), share.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), share.filePath(QStringLiteral("config")));
    // Makes xdg-mime use its generic lookup instead of asking the tools of the desktop that
    // happens to be running.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
    for (const char *type :
         {"application/x-veladesk-dados", "application/x-veladesk-backup", "application/x-veladesk-sip"}) {
        const Resultado query =
            Execute(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)}, environment);
        EXPECT_EQ(query.status, 0) << type << ": " << query.output.toStdString();
        // The tool ends its answer with a line break, which trimmed removes.
        EXPECT_EQ(query.output.trimmed(), QStringLiteral("veladesk.desktop")) << type;
    }
}

TEST(Instalacao, FileTypesAreRecognisedByName)
{
    // A MIME database of our own, built from the package's file by the distribution's tool.
    QTemporaryDir share;
    // update-mime-database reads its sources from a packages folder below the directory it is
    // given.
    ASSERT_TRUE(QDir().mkpath(share.filePath(QStringLiteral("mime/packages"))));
    ASSERT_TRUE(QFile::copy(Packaging(QStringLiteral("veladesk-mime.xml")),
                            share.filePath(QStringLiteral("mime/packages/veladesk.xml"))));
    const Resultado update = Execute(QStringLiteral("update-mime-database"), {share.filePath(QStringLiteral("mime"))});
    ASSERT_EQ(update.status, 0) << update.output.toStdString();
    // Has to be set before the MIME database below is first used. The system's folder stays in the
    // list because the base types, such as application/xml, come from there.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(share.path()) + ":/usr/share");

    struct Case {
        const char *file;
        const char *type;
    };
    // The upper-case names check that case does not matter, and the longer one that digits and
    // underscores before the extension do not disturb the match.
    const Case cases[] = {
        {"dados.sipd", "application/x-veladesk-dados"},  {"DADOS.SIPD", "application/x-veladesk-dados"},
        {"copia.sipk", "application/x-veladesk-backup"}, {"999997_15122026_1200.SIPK", "application/x-veladesk-backup"},
        {"envio.xsip", "application/x-veladesk-sip"},
    };
    // None of the named files has to exist: with MatchExtension only the name decides, never the
    // content.
    const QMimeDatabase mime;
    for (const Case &c : cases)
        EXPECT_EQ(mime.mimeTypeForFile(QString::fromLatin1(c.file), QMimeDatabase::MatchExtension).name(),
                  QString::fromLatin1(c.type))
            << c.file;
    // The parent type lets programs that handle XML in general open these files too.
    EXPECT_TRUE(
        mime.mimeTypeForName(QStringLiteral("application/x-veladesk-sip")).inherits(QStringLiteral("application/xml")));
}

TEST(Instalacao, InstalledProgramKeepsSettingsAndDataInTheUsersFolders)
{
    QTemporaryDir root;
    // The build folder comes from the environment; without it there is nothing to install, so the
    // test fails at once.
    const QString build = qEnvironmentVariable("VELA_BUILD_DIR");
    ASSERT_FALSE(build.isEmpty());
    const QString prefix = root.filePath(QStringLiteral("usr"));
    const Resultado install =
        Execute(QStringLiteral("cmake"), {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.status, 0) << install.output.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables could point the program to other folders. With them gone, the location has
    // to be derived from HOME, which is set to an empty folder below.
    environment.remove(QStringLiteral("VELA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("casa")));
    QDir().mkpath(root.filePath(QStringLiteral("casa")));
    const QString vela = prefix + QStringLiteral("/bin/vela");
    // The name is relative and the child runs in the root folder, so the file is expected there.
    const Resultado created = Execute(
        vela, {QStringLiteral("banco"), QStringLiteral("criar"), QStringLiteral("x.sipd")}, environment, root.path());
    ASSERT_EQ(created.status, 0) << created.output.toStdString();
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("x.sipd"))));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("casa/.config/veladesk/vela.ini"))));
    // The settings must not land beside the program, where an ordinary user usually cannot write.
    EXPECT_FALSE(QFile::exists(prefix + QStringLiteral("/bin/vela.ini")));
    const QSettings ini(root.filePath(QStringLiteral("casa/.config/veladesk/vela.ini")), QSettings::IniFormat);
    // The relative x.sipd has to be stored as a full path, or a later start from another folder
    // would not find it.
    EXPECT_EQ(ini.value(QStringLiteral("Database/Database")).toString(), root.filePath(QStringLiteral("x.sipd")));
}
