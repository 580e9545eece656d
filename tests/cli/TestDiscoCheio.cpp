// A full disk: `banco salvar-como` gives the reason after our sentence and leaves no copy under
// the target's name; an import says so in Portuguese before the engine's words. The disk is a
// small tmpfs mounted for the test (root only).
#include "cli/RegistroDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <unistd.h>

using namespace vela::test;

namespace {

// Gives true just when the program ends by itself with exit code 0 inside 30 seconds. A program
// that cannot be started also gives false, since waitForFinished fails when nothing is running.
bool Rodar(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A small tmpfs at `folder` for the life of the object; `mounted` false when it cannot be.
class Disco {
public:
    // mkpath comes first because mount needs an existing folder. The user check stands before the
    // call so that, without root, mount is not even tried and `mounted` stays false.
    Disco(const QString &folder, const QString &size) : FPasta(folder)
    {
        QDir().mkpath(folder);
        mounted = ::geteuid() == 0 &&
                  Rodar(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
    }
    ~Disco()
    {
        // A plain umount fails while something still holds the folder. The second try with -l
        // detaches it at once and lets the kernel finish when the last user is gone.
        if (mounted && !Rodar(QStringLiteral("umount"), {FPasta}))
            Rodar(QStringLiteral("umount"), {QStringLiteral("-l"), FPasta});
    }
    // A copy would unmount the same folder a second time when it is destroyed.
    Disco(const Disco &) = delete;
    Disco &operator=(const Disco &) = delete;
    bool mounted = false;

private:
    QString FPasta;
};

}  // namespace

TEST(DiscoCheio, AnImportOnAFullDiskSaysSoInPortugueseFirst)
{
    TempHome home;
    const QString disco = home.Path(QStringLiteral("disco"));
    // Declared after `home` and therefore destroyed before it, so the disk is unmounted before the
    // destructor of the home folder runs.
    const Disco montado(disco, QStringLiteral("2m"));
    if (!montado.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // The data file (about 1.7 MB) on a 2 MB disk: the import's rows do not fit.
    const QString dados = disco + QStringLiteral("/dados.sipd");
    // The data file itself sits on the small disk. Creating it has to succeed, so that the failure
    // further down belongs to the import.
    ASSERT_EQ(
        RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), dados, QStringLiteral("--silencioso")}).status,
        0);
    // The registration is entered as `Por UF` because the movement lines below carry a UF each.
    ASSERT_EQ(RunVela(home, ComBanco(dados,
                                     {QStringLiteral("operadora"), QStringLiteral("incluir"),
                                      QStringLiteral("--registro"), QStringLiteral("999997"), QStringLiteral("--cnpj"),
                                      QStringLiteral("11222333000181"), QStringLiteral("--nome"),
                                      QStringLiteral("OPERADORA DE TESTE"), QStringLiteral("--beneficiarios"),
                                      QStringLiteral("1000"), QStringLiteral("--apontamento"), QStringLiteral("Por UF"),
                                      QStringLiteral("--contratacao"), QStringLiteral("1=SNNN")}))
                  .status,
              0);
    // The item list is asked from the program, so the movement is built from ids it knows and not
    // from a list kept here.
    const CliRun itens =
        RunVela(home, QStringList{QStringLiteral("--json")} +
                          ComBanco(dados, {QStringLiteral("itens"), QStringLiteral("--contratacao"),
                                           QStringLiteral("1"), QStringLiteral("--segmentacao"), QStringLiteral("1")}));
    QFile movimento(home.Path(QStringLiteral("movimento.csv")));
    ASSERT_TRUE(movimento.open(QIODevice::WriteOnly));
    const QStringList ufs = QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC "
                                           "SE SP TO")
                                .split(QLatin1Char(' '));
    // An item that accepts entries gets 27 UFs times 4 quarters, 108 lines. For an item X the
    // first one reads `1;1;X;AC;201401;5;;1.234,56`; the field between the count and the amount is
    // left empty.
    for (const QJsonValue &item : QJsonDocument::fromJson(itens.out.toUtf8())[QStringLiteral("itens")].toArray()) {
        if (!item[QStringLiteral("aceitaApontamento")].toBool())
            continue;
        for (const QString &uf : ufs)
            for (const char *ocorrencia : {"201401", "201402", "201403", "201404"})
                movimento.write(QStringLiteral("1;1;%1;%2;%3;5;;1.234,56\n")
                                    .arg(item[QStringLiteral("idItem")].toString(), uf, QString::fromLatin1(ocorrencia))
                                    .toUtf8());
    }
    // QFile buffers its writes. Closing puts the last lines on disk before another process reads
    // the file.
    movimento.close();
    const CliRun run = RunVela(home, ComBanco(dados, {QStringLiteral("importar"), movimento.fileName()}));
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    // indexOf gives -1 for a text that is not there. The check of `frase` against 0 is needed
    // because with -1 the order check below would pass on the engine's words alone; a missing
    // engine text fails the order check by itself.
    const qsizetype frase = run.err.indexOf(QStringLiteral("Não há espaço livre no disco."));
    const qsizetype motor = run.err.indexOf(QStringLiteral("No space left on device"));
    EXPECT_GE(frase, 0) << run.err.toStdString();
    EXPECT_GT(motor, frase) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Libere espaço no disco"))) << run.err.toStdString();
}

TEST(DiscoCheio, SalvarComoSaysWhyTheCopyFailed)
{
    TempHome home;
    // The data file stays outside the small disk, so the copy is what runs out of room.
    const QString dados = CriarBancoComRegistro(home);
    const QString disco = home.Path(QStringLiteral("disco"));
    // Both are declared outside the block because the checks come after the disk is unmounted.
    QStringList restos;
    CliRun run;
    {
        const Disco montado(disco, QStringLiteral("512k"));
        if (!montado.mounted)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        run = RunVela(home, {QStringLiteral("--banco"), dados, QStringLiteral("banco"), QStringLiteral("salvar-como"),
                             disco + QStringLiteral("/copia.sipd")});
        // The folder has to be listed while the disk is mounted; after the block its contents are
        // out of reach. Hidden entries count too, so a leftover under a dotted name would be seen.
        restos = QDir(disco).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QStringList linhas = run.err.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fatal, so that first() below is not called on an empty list.
    ASSERT_GE(linhas.size(), 2) << run.err.toStdString();
    EXPECT_EQ(linhas.first(), QStringLiteral("Erro ao tentar salvar o banco de dados"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Não há espaço livre no disco."))) << run.err.toStdString();
    EXPECT_TRUE(restos.isEmpty()) << restos.join(QLatin1Char(' ')).toStdString();
    // The data file is still the one the settings name.
    const CliRun info = RunVela(home, {QStringLiteral("banco"), QStringLiteral("info")});
    // `banco info` got no path and no `--banco`, so the path it prints was not taken from the
    // command line.
    EXPECT_TRUE(info.out.contains(dados)) << info.out.toStdString();
}

// The embedded engine's lock files live in FIREBIRD_LOCK; with no room there the engine would die
// of SIGBUS on its first page. The command says which folder is full instead.
TEST(DiscoCheio, AFullLockFolderIsNamedInsteadOfKillingTheCommand)
{
    TempHome home;
    const QString dados = home.Path(QStringLiteral("dados.sipd"));
    // Done before the small disk exists, so creating the data file does not depend on the folder
    // that is filled below.
    ASSERT_EQ(
        RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), dados, QStringLiteral("--silencioso")}).status,
        0);
    const QString travas = home.Path(QStringLiteral("travas"));
    const Disco montado(travas, QStringLiteral("64k"));
    if (!montado.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    {
        QFile enche(travas + QStringLiteral("/enche"));
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        const QByteArray bloco(4096, 'x');
        // Writes 4 KB blocks until one no longer fits. The flush matters: write may only fill
        // QFile's buffer and report success, and the lack of room shows when the buffer goes to
        // the disk.
        while (enche.write(bloco) == bloco.size() && enche.flush()) {
        }
    }
    QProcess vela;
    // setProcessEnvironment replaces the whole environment, so the current one is taken as the
    // base and the two variables are added to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
    vela.setProcessEnvironment(environment);
    vela.start(VelaProgram(), {QStringLiteral("banco"), QStringLiteral("info"), dados});
    ASSERT_TRUE(vela.waitForFinished(60000));
    const QString err = QString::fromUtf8(vela.readAllStandardError());
    // Death by a signal such as SIGBUS is reported as CrashExit. This check comes before the exit
    // code, which means something only after a normal exit.
    EXPECT_EQ(vela.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(vela.exitCode(), 3) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Não há espaço livre na pasta \"") + travas + QStringLiteral("\"")))
        << err.toStdString();
}
