// What `vela` says about itself: --versao, and the manual page and bash completion written
// from the same tables as --ajuda.
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vela::test;

namespace {

// The command lines listed by --ajuda, without their leading blanks.
QStringList CommandsOfHelp(const TempHome &home)
{
    // EXPECT, not ASSERT, because this function returns a value: a failing --ajuda is recorded
    // here, but the lines found so far still go back to the caller, whose own size check then
    // stops its test.
    const CliRun help = RunVela(home, {QStringLiteral("--ajuda")});
    EXPECT_EQ(help.status, 0);
    QStringList commands;
    // Indented lines before the "comandos:" heading, such as those of a usage text, are not taken
    // for commands. The flag stays set to the end of the text, so an unindented line further down
    // is skipped without ending the list.
    bool inList = false;
    for (const QString &line : help.out.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("comandos:"))
            inList = true;
        else if (inList && line.startsWith(QLatin1String("  ")))
            commands << line.trimmed();
    }
    return commands;
}

// The page as a reader sees it, through groff; `warnings` gets what groff complained about.
QString Render(const QString &page, QString *warnings)
{
    // The page goes in on standard input and the plain text comes back on standard output, so no
    // temporary file is needed.
    QProcess groff;
    // -k converts the UTF-8 input so that accented letters survive, and -ww turns on every
    // warning, which is what makes an empty `warnings` mean something. The three -P options are
    // handed on to the terminal driver to switch off colour, overstruck bold and underlining; left
    // on, their control characters would sit between the letters and break plain text searches.
    groff.start(QStringLiteral("groff"),
                {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"),
                 QStringLiteral("-P-c"), QStringLiteral("-P-b"), QStringLiteral("-P-u")});
    groff.write(page.toUtf8());
    // groff reads until end of input: without closing the channel it would wait for more of the
    // page, and the wait below would run out after 30 seconds.
    groff.closeWriteChannel();
    EXPECT_TRUE(groff.waitForFinished(30000));
    *warnings = QString::fromUtf8(groff.readAllStandardError());
    // groff draws the minus sign and quotes with their own glyphs.
    QString text = QString::fromUtf8(groff.readAllStandardOutput());
    // U+2212 is the minus sign and U+2010 the hyphen. Both become "-", so a search for "--banco
    // ARQUIVO" matches whichever of the two the page was drawn with; the curly quotes become
    // straight ones for the JSON sample.
    return text.replace(QChar(0x2212), QLatin1Char('-'))
        .replace(QChar(0x2010), QLatin1Char('-'))
        .replace(QChar(0x201C), QLatin1Char('"'))
        .replace(QChar(0x201D), QLatin1Char('"'));
}

}  // namespace

TEST(Ajuda, VersaoPrintsTheProgramsVersion)
{
    TempHome home;
    // The three spellings must give the same single line. The whole output is compared, so an
    // extra line or a missing line end fails as well.
    for (const QString &spelling : {QStringLiteral("--versao"), QStringLiteral("--version"), QStringLiteral("-V")}) {
        const CliRun run = RunVela(home, {spelling});
        EXPECT_EQ(run.status, 0) << spelling.toStdString();
        EXPECT_EQ(run.out.toStdString(), "vela " VELA_VERSION "\n") << spelling.toStdString();
    }
}

TEST(Ajuda, TheDesktopProgramAnswersHelpAndVersionWithoutOpeningAnything)
{
    TempHome home;
    // The desktop program is looked for beside the `vela` under test, in the neighbouring app
    // folder of the same build tree.
    const QString veladesk = QFileInfo(VelaProgram()).dir().filePath(QStringLiteral("../app/veladesk"));
    // A build without the desktop program is a valid one, so the test is skipped there, not
    // failed.
    if (!QFileInfo(veladesk).isExecutable())
        GTEST_SKIP() << "veladesk not built";
    for (const QString &spelling : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--version")}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Anything the program might write to its home lands in the temporary one, where the last
        // check of the loop looks for it.
        environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
        // No display at all: the answer comes before any window.
        environment.remove(QStringLiteral("DISPLAY"));
        // An inherited platform choice such as "offscreen" would let a window open without a
        // display, and the test would no longer notice that one had been tried.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(veladesk, {spelling});
        // A program that went on to its event loop would not end by itself; the wait then fails
        // after 30 seconds and the test stops here.
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << spelling.toStdString();
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // Only the beginning is compared: --version must start with the program name and version,
        // while both help spellings must start with the usage line.
        EXPECT_TRUE(out.startsWith(spelling == QLatin1String("--version") ? QStringLiteral("veladesk " VELA_VERSION)
                                                                          : QStringLiteral("uso: veladesk")))
            << out.toStdString();
        // Nothing was taken for a data file: no settings file, no data file.
        EXPECT_TRUE(QDir(home.Dir().path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(Ajuda, HelpSpellingsAndTheUsageOfOneCommand)
{
    TempHome home;
    // This text is the reference for the other spellings. It is asserted to hold the list first,
    // since comparing against an empty or wrong text would prove nothing.
    const QString lista = RunVela(home, {QStringLiteral("--ajuda")}).out;
    ASSERT_TRUE(lista.contains(QStringLiteral("comandos:")));
    for (const QStringList &arguments : {QStringList{QStringLiteral("-h")}, QStringList{QStringLiteral("--help")},
                                         QStringList{QStringLiteral("help")}, QStringList{QStringLiteral("ajuda")}}) {
        const CliRun run = RunVela(home, arguments);
        EXPECT_EQ(run.status, 0) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.out.toStdString(), lista.toStdString());
    }
    // After a command, or as `help COMANDO`: that command's usage only.
    for (const QStringList &arguments : {QStringList{QStringLiteral("importar"), QStringLiteral("--ajuda")},
                                         QStringList{QStringLiteral("importar"), QStringLiteral("-h")},
                                         QStringList{QStringLiteral("--banco"), QStringLiteral("x.sipd"),
                                                     QStringLiteral("importar"), QStringLiteral("--help")},
                                         QStringList{QStringLiteral("help"), QStringLiteral("importar")}}) {
        // Names the command line in any failure below, as the four cases share the same checks.
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // The case with --banco names an x.sipd that the test never creates, so status 0 also
        // shows that the usage is answered without needing the data file.
        const CliRun run = RunVela(home, arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("uso: vela [OPÇÕES GLOBAIS] importar ARQUIVO [--xml]")))
            << run.out.toStdString();
        // gerar-xml is a different command: finding it here would mean that the full list was
        // printed instead of one command's usage.
        EXPECT_FALSE(run.out.contains(QStringLiteral("gerar-xml"))) << run.out.toStdString();
    }
    // A command's own usage names the values its options take; the list gives its synopsis only.
    const CliRun incluir =
        RunVela(home, {QStringLiteral("operadora"), QStringLiteral("incluir"), QStringLiteral("-h")});
    // Each value is sought with its quotes, as a person would have to type it when it contains
    // blanks. fromUtf8 is needed for the accents in these narrow literals.
    for (const char *valor : {"\"Assistência médico-hospitalar\"", "\"Exclusivamente odontológica\"",
                              "\"Agregada-nacional\"", "\"Por UF\"", "--contratacao N=SNNN: N de 1 a 3"})
        EXPECT_TRUE(incluir.out.contains(QString::fromUtf8(valor))) << valor << "\n" << incluir.out.toStdString();
    // The reverse of the loop above: one of the same values must be missing from the general list,
    // which keeps that list short.
    EXPECT_FALSE(lista.contains(QStringLiteral("Exclusivamente odontológica"))) << lista.toStdString();
    // A group: each of its commands.
    const CliRun banco = RunVela(home, {QStringLiteral("banco"), QStringLiteral("--ajuda")});
    EXPECT_EQ(banco.status, 0);
    for (const char *command : {"banco criar", "banco info", "banco senha", "banco conceder"})
        EXPECT_TRUE(banco.out.contains(QString::fromUtf8(command))) << banco.out.toStdString();
    // A command from outside the group must not appear, or the group's help would be no narrower
    // than the full list.
    EXPECT_FALSE(banco.out.contains(QStringLiteral("importar")));
    // Nothing at all is a usage error, with the list on stderr; an unknown command too.
    const CliRun nada = RunVela(home, {});
    // Exit status 2 is the one for wrong usage. The list goes to standard error here, whereas
    // --ajuda, being asked for, writes it to standard output with status 0.
    EXPECT_EQ(nada.status, 2);
    EXPECT_TRUE(nada.err.contains(QStringLiteral("comandos:")));
    // Asking for help does not excuse an unknown name: the command is looked up first and reported
    // with status 2.
    const CliRun desconhecido = RunVela(home, {QStringLiteral("nada"), QStringLiteral("--ajuda")});
    EXPECT_EQ(desconhecido.status, 2);
    EXPECT_TRUE(desconhecido.err.contains(QStringLiteral("Comando desconhecido: nada")));
}

TEST(Ajuda, ManualPageListsEveryCommandAndOptionOfTheHelp)
{
    TempHome home;
    // The expected entries come from the help itself, so a command added to the program is checked
    // here without a change to this test.
    const QStringList commands = CommandsOfHelp(home);
    // An empty or truncated list would let the loop below pass without checking much, hence the
    // lower bound.
    ASSERT_GT(commands.size(), 20);
    const CliRun page = RunVela(home, {QStringLiteral("--pagina-manual"), QStringLiteral("vela")});
    ASSERT_EQ(page.status, 0);
    QString warnings;
    // groff breaks long lines: compare with runs of blanks made one.
    const QString text = Render(page.out, &warnings).simplified();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("vela - linha de comando do VelaDesk")));
    for (const QString &command : commands) {
        // A help line holds the synopsis, a run of at least three blanks and then the description.
        // Section 0 keeps what stands before the first such run: "abc X   some text" gives "abc
        // X". simplified() makes the remaining blanks single, as was done to the page.
        const QString synopsis = command.section(QStringLiteral("   "), 0, 0).simplified();
        EXPECT_TRUE(text.contains(synopsis)) << synopsis.toStdString();
    }
    // Texts that do not come from the list of commands: global options, environment variables and
    // parts of the JSON section. "\"status\": 0" is found thanks to the quotes straightened in
    // Render.
    for (const char *option :
         {"--banco ARQUIVO", "--operadora REGISTRO", "--trimestre AAAA/TT", "--json", "--silencioso", "--versao",
          "VELA_DB_PASSWORD", "VELA_DB_USER", "SAÍDA JSON", "\"status\": 0", "camelCase", "banco conceder USUARIO"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(option))) << option;

    const CliRun desk = RunVela(home, {QStringLiteral("--pagina-manual"), QStringLiteral("veladesk")});
    // Render overwrites `warnings`, so the check that follows concerns the desktop program's page
    // alone.
    const QString deskText = Render(desk.out, &warnings).simplified();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
    EXPECT_TRUE(
        deskText.contains(QStringLiteral("veladesk [ARQUIVO.sipd | ARQUIVO.xsip | ARQUIVO.sipk] [/usuario NOME]")))
        << deskText.toStdString();
    EXPECT_TRUE(deskText.contains(QStringLiteral("/usr/share/doc/veladesk/guia/index.html")));
}

TEST(Ajuda, BashCompletionOffersCommandsAndTheirOptions)
{
    TempHome home;
    const CliRun script = RunVela(home, {QStringLiteral("--completar-bash")});
    ASSERT_EQ(script.status, 0);
    // The script is saved to a file because the bash started for each case loads it with `source`.
    QFile file(home.Path(QStringLiteral("vela.bash")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.out.toUtf8());
    file.close();

    // Targets for file name completion: one folder and one empty file. Just their names matter,
    // and the two prefixes below each match a single entry, so the expected answer is exact.
    QDir().mkpath(home.Path(QStringLiteral("pasta-de-xml")));
    QFile dados(home.Path(QStringLiteral("dados-da-operadora.sipd")));
    ASSERT_TRUE(dados.open(QIODevice::WriteOnly));
    dados.close();
    const QString base = home.Path(QStringLiteral("dados-da"));
    const QString arquivo = dados.fileName();
    const QString pasta = home.Path(QStringLiteral("pasta-de"));

    // One completion request and the words it must produce, in the order in which the script
    // offers them.
    struct Case {
        QString line;  // what is typed; the word under the cursor is the last one
        QString offered;
    };
    // A line ending in a blank asks for what may come next; one ending in a partial word asks how
    // to finish it. Several cases put global options or another option's value first, to show that
    // the command is still recognised behind them.
    const Case cases[] = {
        {QStringLiteral("vela ban"), QStringLiteral("banco")},
        {QStringLiteral("vela banco "), QStringLiteral("criar info atualizar salvar-como senha conceder")},
        // File names after the options that take a file, and as a command's file argument.
        {QStringLiteral("vela --banco ") + base, arquivo},
        {QStringLiteral("vela relatorio resumo --saida ") + base, arquivo},
        {QStringLiteral("vela importar ") + base, arquivo},
        {QStringLiteral("vela --banco x.sipd banco info ") + base, arquivo},
        {QStringLiteral("vela gerar-xml --pasta ") + pasta, pasta + QStringLiteral("-xml")},
        // The values of the options that take one of a list.
        {QStringLiteral("vela relatorio resumo --formato "), QStringLiteral("pdf xls html doc")},
        {QStringLiteral("vela relatorio diops --tipo j"), QStringLiteral("justificativa")},
        {QStringLiteral("vela itens --contratacao "), QStringLiteral("1 2 3")},
        {QStringLiteral("vela itens --contratacao 1 --segmentacao "), QStringLiteral("1 2 3 4")},
        {QStringLiteral("vela relatorio "), QStringLiteral("resumo totais analitico diops validacao erros-importacao "
                                                           "--formato --saida --adicionais --contratacao --zebrado "
                                                           "--linha --ordem --diops --tipo --confirmar")},
        {QStringLiteral("vela importar --x"), QStringLiteral("--xml")},
        {QStringLiteral("vela banco criar dados.sipd --s"), QStringLiteral("--substituir")},
        {QStringLiteral("vela --banco x.sipd --json rel"), QStringLiteral("relatorio")},
        {QStringLiteral("vela --ve"), QStringLiteral("--versao")},
        {QStringLiteral("vela operadora listar --u"), QStringLiteral("--ultimos")},
        {QStringLiteral("vela gerar-xml --sem"), QStringLiteral("--sem-validar")},
    };
    for (const Case &c : cases) {
        // Splitting keeps empty parts, so a trailing blank becomes an empty last word: "vela banco
        // " gives "vela", "banco" and "", with the cursor on word 2.
        QStringList words = c.line.split(QLatin1Char(' '));
        QString array;
        for (const QString &word : words)
            array += QLatin1Char('\'') + word + QStringLiteral("' ");
        // Sets by hand what bash sets when Tab is pressed, calls the completion function directly
        // and prints its answers joined by blanks. The quotes around each word keep an empty one
        // as an array element; unquoted it would vanish, and COMP_CWORD would point past the end.
        const QString command =
            QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _vela; echo \"${COMPREPLY[*]}\"")
                .arg(file.fileName(), array)
                .arg(words.size() - 1);
        QProcess bash;
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
        ASSERT_TRUE(bash.waitForFinished(10000));
        // Order counts in this comparison, not just the set of words. The line end added by echo
        // is trimmed off.
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()).trimmed().toStdString(), c.offered.toStdString())
            << c.line.toStdString();
    }
}
