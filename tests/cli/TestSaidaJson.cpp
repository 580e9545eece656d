// `vela --json`: every command, whatever its outcome, prints one JSON document on stdout and
// nothing on stderr, with the same keys around its own: comando, status, mensagem, and
// alertas where it has an alert list. Keys are camelCase and dates ISO 8601.
#include "cli/RegistroDeTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace vela::test;

namespace {

// Every key of the document, at any depth, with its path for the messages.
void Chaves(const QJsonValue &value, const QString &path, QStringList &keys)
{
    // Walks the value recursively. An object adds each key and then descends into its value; an
    // array adds no key but marks the path with []; anything else ends the descent. {"alertas":
    // [{"tipo": "erro"}]} gives /alertas and /alertas[]/tipo.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys << path + QLatin1Char('/') + it.key();
            Chaves(it.value(), path + QLatin1Char('/') + it.key(), keys);
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            Chaves(item, path + QStringLiteral("[]"), keys);
    }
}

// Gives each test a home folder with a data file that already holds a registration, one movement
// file that imports, one that is refused, and a folder for generated XML. The tests run the
// program against these and read its output back as JSON.
class SaidaJson : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataFile = CriarBancoComRegistro(home);
        QFile movimento(home.Path(QStringLiteral("movimento.csv")));
        // A fatal failure in SetUp keeps the test body from running, so a file that could not be
        // created is not mistaken for a fault in a command.
        ASSERT_TRUE(movimento.open(QIODevice::WriteOnly));
        // Semicolons separate the fields, and the amount is in Brazilian notation: 1.234,56 is one
        // thousand two hundred thirty-four and 56 hundredths.
        movimento.write("1;1;consultasMedicasAmb;SP;201404;10;100;1.234,56\n");
        movimento.close();
        QFile ruim(home.Path(QStringLiteral("ruim.csv")));
        ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
        // Identical to the line above except for the item name, so a refusal can only come from
        // the unknown item.
        ruim.write("1;1;itemQueNaoExiste;SP;201404;10;100;1.234,56\n");
        ruim.close();
        QDir().mkpath(home.Path(QStringLiteral("xml")));
    }

    // Handed to every run of the program; the input files, backups, reports and XML of the tests
    // are all placed under it.
    TempHome home;
    QString dataFile;
};

}  // namespace

// The cases run one after the other on the same data file with nothing reset between them, so
// their order matters: the import comes before the commands that list, recalculate or export
// movement. A new case that changes the registration or its movement affects those after it.
TEST_F(SaidaJson, EveryCommandPrintsOneDocumentWhateverItsOutcome)
{
    // This path is never created; the case that uses it needs a data file that does not exist.
    const QString ausente = home.Path(QStringLiteral("ausente.sipd"));
    // The statuses in the table follow the outcome: 0 for success, 1 for a refusal, 2 for wrong
    // usage and 3 for a failure such as a missing file.
    struct Caso {
        QStringList argumentos;
        bool comBanco;  // with --banco, --operadora and --trimestre of the test's registration
        int status;
        QString comando;
        // Compared by containment, so a case with no text here accepts any message; that the
        // message is a string is checked separately.
        QString mensagem;  // part of "mensagem"
        QString chave;     // a key of the command's own data, when it has some
    };
    // The same item as in movimento.csv, so the listing asks for the one imported just before.
    const QString item = QStringLiteral("consultasMedicasAmb");
    // The name expected in `comando` drops the dashes of an option, --versao giving versao, and
    // keeps both words of a two-word command. A word that is no command is echoed back as typed.
    // The case with registration 999999 brings its own --banco, because ComBanco would add the
    // registration that does exist. 2014/4 is refused as a quarter where 2014/04 is accepted.
    const Caso casos[] = {
        {{QStringLiteral("--versao")},
         false,
         0,
         QStringLiteral("versao"),
         QStringLiteral("vela "),
         QStringLiteral("versao")},
        {{QStringLiteral("--ajuda")},
         false,
         0,
         QStringLiteral("ajuda"),
         QStringLiteral("comandos:"),
         QStringLiteral("comandos")},
        {{QStringLiteral("banco"), QStringLiteral("info")},
         true,
         0,
         QStringLiteral("banco info"),
         QString(),
         QStringLiteral("tabelas")},
        {{QStringLiteral("banco"), QStringLiteral("atualizar")},
         true,
         0,
         QStringLiteral("banco atualizar"),
         QStringLiteral("Banco de dados na versão"),
         QStringLiteral("versao")},
        {{QStringLiteral("operadora"), QStringLiteral("listar")},
         true,
         0,
         QStringLiteral("operadora listar"),
         QString(),
         QStringLiteral("registros")},
        {{QStringLiteral("operadora"), QStringLiteral("selecionar"), QStringLiteral("999997"),
          QStringLiteral("2014/04")},
         true,
         0,
         QStringLiteral("operadora selecionar"),
         QStringLiteral("Selecionado: 99999-7"),
         QStringLiteral("operadora")},
        {{QStringLiteral("importar"), home.Path(QStringLiteral("movimento.csv"))},
         true,
         0,
         QStringLiteral("importar"),
         QString(),
         QStringLiteral("importado")},
        {{QStringLiteral("itens"), QStringLiteral("--contratacao"), QStringLiteral("1"),
          QStringLiteral("--segmentacao"), QStringLiteral("1")},
         true,
         0,
         QStringLiteral("itens"),
         QString(),
         QStringLiteral("itens")},
        {{QStringLiteral("lancamento"), QStringLiteral("listar"), QStringLiteral("--contratacao"), QStringLiteral("1"),
          QStringLiteral("--segmentacao"), QStringLiteral("1"), QStringLiteral("--item"), item},
         true,
         0,
         QStringLiteral("lancamento listar"),
         QString(),
         QStringLiteral("lancamentos")},
        {{QStringLiteral("recalcular")},
         true,
         0,
         QStringLiteral("recalcular"),
         QStringLiteral("Totais recalculados."),
         QStringLiteral("recalculado")},
        {{QStringLiteral("resumo")}, true, 0, QStringLiteral("resumo"), QString(), QStringLiteral("proximoPasso")},
        {{QStringLiteral("opcoes")}, true, 0, QStringLiteral("opcoes"), QString(), QStringLiteral("pastaXml")},
        {{QStringLiteral("backup"), QStringLiteral("--saida"), home.Path(QStringLiteral("copia.sipk"))},
         true,
         0,
         QStringLiteral("backup"),
         QStringLiteral("O Arquivo de backup foi gerado com sucesso"),
         QStringLiteral("backupBytes")},
        {{QStringLiteral("backup-config")},
         true,
         0,
         QStringLiteral("backup-config"),
         QString(),
         QStringLiteral("ultimoBackupData")},
        {{QStringLiteral("relatorio"), QStringLiteral("resumo"), QStringLiteral("--formato"), QStringLiteral("html"),
          QStringLiteral("--saida"), home.Path(QStringLiteral("resumo.html"))},
         true,
         0,
         QStringLiteral("relatorio"),
         QStringLiteral("Relatório gravado em"),
         QStringLiteral("arquivo")},
        {{QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), home.Path(QStringLiteral("xml")),
          QStringLiteral("--sem-validar")},
         true,
         0,
         QStringLiteral("gerar-xml"),
         QString(),
         QStringLiteral("sequencial")},
        // Refusals: a question without --confirmar, an alert list, lines refused, a registration missing.
        {{QStringLiteral("excluir-movimento")},
         true,
         1,
         QStringLiteral("excluir-movimento"),
         QStringLiteral("(use --confirmar para excluir)"),
         QString()},
        {{QStringLiteral("operadora"), QStringLiteral("incluir"), QStringLiteral("--registro"),
          QStringLiteral("123451"), QStringLiteral("--cnpj"), QStringLiteral("123"), QStringLiteral("--nome"),
          QString(), QStringLiteral("--beneficiarios"), QStringLiteral("10")},
         true,
         1,
         QStringLiteral("operadora incluir"),
         QStringLiteral("Informações inválidas"),
         QString()},
        {{QStringLiteral("importar"), home.Path(QStringLiteral("ruim.csv"))},
         true,
         1,
         QStringLiteral("importar"),
         QStringLiteral("Foram encontrados erros"),
         QStringLiteral("linhas")},
        {{QStringLiteral("--banco"), dataFile, QStringLiteral("--operadora"), QStringLiteral("999999"),
          QStringLiteral("itens"), QStringLiteral("--contratacao"), QStringLiteral("1"),
          QStringLiteral("--segmentacao"), QStringLiteral("1")},
         false,
         1,
         QStringLiteral("itens"),
         QStringLiteral("Operadora/trimestre não encontrado"),
         QString()},
        // Wrong usage.
        {{QStringLiteral("comando-que-nao-existe")},
         false,
         2,
         QStringLiteral("comando-que-nao-existe"),
         QStringLiteral("Comando desconhecido"),
         QString()},
        {{QStringLiteral("--trimestre"), QStringLiteral("2014/4"), QStringLiteral("itens"),
          QStringLiteral("--contratacao"), QStringLiteral("1"), QStringLiteral("--segmentacao"), QStringLiteral("1")},
         false,
         2,
         QStringLiteral("itens"),
         QStringLiteral("Trimestre inválido"),
         QString()},
        {{QStringLiteral("itens")}, true, 2, QStringLiteral("itens"), QStringLiteral("--contratacao"), QString()},
        // Failures, with the engine's text after our sentence and the next step.
        {{QStringLiteral("--banco"), ausente, QStringLiteral("banco"), QStringLiteral("info")},
         false,
         3,
         QStringLiteral("banco info"),
         QStringLiteral("O arquivo de dados não existe.\nI/O error during \"open\" operation"),
         QString()},
        {{QStringLiteral("validar-xml"), home.Path(QStringLiteral("nada.xsip")), QStringLiteral("--schema"),
          home.Path(QStringLiteral("nada.xsd"))},
         false,
         3,
         QStringLiteral("validar-xml"),
         QStringLiteral("O arquivo informado não existe."),
         QString()},
        // Last: it empties the quarter.
        {{QStringLiteral("excluir-movimento"), QStringLiteral("--confirmar")},
         true,
         0,
         QStringLiteral("excluir-movimento"),
         QString(),
         QStringLiteral("excluido")},
    };
    // Anchored at both ends, with a lowercase first letter and then only letters and digits:
    // ultimoBackupData passes, while a capital at the start, a hyphen or an underscore fails.
    static const QRegularExpression camelCase(QStringLiteral("^[a-z][a-zA-Z0-9]*$"));
    for (const Caso &c : casos) {
        // --json goes first in every case, ahead of the options ComBanco adds, so wrong usage
        // further along the line must still be reported as JSON.
        const QStringList arguments =
            QStringList{QStringLiteral("--json")} + (c.comBanco ? ComBanco(dataFile, c.argumentos) : c.argumentos);
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const CliRun run = RunVela(home, arguments);
        EXPECT_EQ(run.status, c.status) << run.out.toStdString();
        // Holds for refusals and failures too: their text belongs in `mensagem`, not on stderr.
        EXPECT_EQ(run.err.toStdString(), std::string());
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &parse);
        // The parser reports an error for anything after the first document, so this also proves
        // that only one was printed. It ends the test, as the remaining checks need a parsed
        // document.
        ASSERT_EQ(parse.error, QJsonParseError::NoError) << run.out.toStdString();
        ASSERT_TRUE(document.isObject());
        const QJsonObject json = document.object();
        // A missing or non-numeric status reads as -1. With the usual default of 0 it would pass
        // for a successful run.
        EXPECT_EQ(json[QStringLiteral("status")].toInt(-1), run.status);
        EXPECT_EQ(json[QStringLiteral("comando")].toString().toStdString(), c.comando.toStdString());
        // Needed besides the next check: a missing key reads as an empty string, which would
        // satisfy the cases that expect no particular text.
        EXPECT_TRUE(json[QStringLiteral("mensagem")].isString());
        EXPECT_TRUE(json[QStringLiteral("mensagem")].toString().contains(c.mensagem))
            << json[QStringLiteral("mensagem")].toString().toStdString();
        // Looks only at the top level of the document, where the command's own data sits beside
        // the common keys.
        if (!c.chave.isEmpty()) {
            EXPECT_TRUE(json.contains(c.chave)) << run.out.toStdString();
        }
        QStringList keys;
        Chaves(json, QString(), keys);
        // Only the part after the last slash is the key itself, /alertas[]/tipo giving tipo; the
        // full path is printed on failure to show where it was found. std::as_const keeps the loop
        // from detaching the list.
        for (const QString &key : std::as_const(keys))
            EXPECT_TRUE(camelCase.match(key.section(QLatin1Char('/'), -1)).hasMatch()) << key.toStdString();
    }
}

TEST_F(SaidaJson, AlertListsAndDatesHaveOneShape)
{
    // The editor's checks come as the alert list, each with its kind and text.
    const CliRun recusa = RunVela(
        home, QStringList{QStringLiteral("--json")} +
                  ComBanco(dataFile, {QStringLiteral("operadora"), QStringLiteral("incluir"),
                                      QStringLiteral("--registro"), QStringLiteral("123451"), QStringLiteral("--cnpj"),
                                      QStringLiteral("123"), QStringLiteral("--beneficiarios"), QStringLiteral("10")}));
    // The registration was sent with the CNPJ 123 and without --nome, so that the checks have
    // something to report.
    const QJsonArray alertas = QJsonDocument::fromJson(recusa.out.toUtf8())[QStringLiteral("alertas")].toArray();
    // Stops here when there are no alerts, since the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(alertas.isEmpty()) << recusa.out.toStdString();
    for (const QJsonValue &alerta : alertas) {
        // Two kinds are allowed, and an entry lacking the key fails as well, because an undefined
        // value equals neither text.
        EXPECT_TRUE(alerta[QStringLiteral("tipo")] == QStringLiteral("erro") ||
                    alerta[QStringLiteral("tipo")] == QStringLiteral("aviso"));
        EXPECT_FALSE(alerta[QStringLiteral("texto")].toString().isEmpty());
    }
    // A command without an alert list has no "alertas".
    const CliRun info = RunVela(home, QStringList{QStringLiteral("--json")} +
                                          ComBanco(dataFile, {QStringLiteral("banco"), QStringLiteral("info")}));
    // The key has to be absent altogether; an empty list would fail.
    EXPECT_FALSE(QJsonDocument::fromJson(info.out.toUtf8()).object().contains(QStringLiteral("alertas")));

    // Dates in ISO 8601.
    ASSERT_EQ(RunVela(home, ComBanco(dataFile, {QStringLiteral("backup"), QStringLiteral("--saida"),
                                                home.Path(QStringLiteral("b.sipk"))}))
                  .status,
              0);
    // Depends on the backup just made, which is run without --json because only its effect
    // matters: it gives the configuration a last date and time to report.
    const CliRun config =
        RunVela(home, QStringList{QStringLiteral("--json")} + ComBanco(dataFile, {QStringLiteral("backup-config")}));
    const QJsonObject json = QJsonDocument::fromJson(config.out.toUtf8()).object();
    // Text in another format parses to an invalid date, which is not equal to today, so this one
    // comparison checks both the format and the value.
    EXPECT_EQ(QDate::fromString(json[QStringLiteral("ultimoBackupData")].toString(), Qt::ISODate), QDate::currentDate())
        << config.out.toStdString();
    // Only the format is checked for the time, since the moment of the backup is not known to the
    // test.
    EXPECT_TRUE(QTime::fromString(json[QStringLiteral("ultimoBackupHora")].toString(), Qt::ISODate).isValid());
}
