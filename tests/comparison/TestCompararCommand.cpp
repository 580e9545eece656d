// `vela comparar` as a user of the command line runs it: its exit status says whether anything
// differs (0, 1) or the comparison failed (3), and --json gives the same content.
#include "submission/RegistroCli.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vela::test {
namespace {

// Each test starts from a registry whose numbers and generated file agree: SetUp imports three
// rows and generates one .xsip file from them. A test then changes one side, by saving an entry,
// importing more rows or altering the file, and runs the comparison again. Comparar gives the raw
// run for checks on text and status, while Json adds --json, checks the status and parses the
// output. Calling Arquivo again generates a further file, which moves what counts as the last one.
class CompararCommandTest : public RegistroCliTest {
protected:
    void SetUp() override
    {
        // This list goes in front of the command word in each later run, so all commands work on
        // the same registration.
        abrir = Registro(QStringLiteral("comparar"), "Por UF");
        // The tests rely on these figures: 10 and 4 events add up to 14 for group A, and the 4 of
        // angiologia is the value later saved over and altered in the file.
        const QString movimento =
            Escrever(QStringLiteral("movimento.txt"), "1;1;consultasMedicasAmb;SP;01/01/2014;10;5;1000,50\n"
                                                      "1;1;angiologia;SP;01/01/2014;4;0;0\n"
                                                      "2;4;consultasOdontoInic;RJ;01/04/2014;3;2;50,25\n");
        // The import has to come before the generation, so that the file holds these rows. A fatal
        // failure here also keeps the test body from running.
        ASSERT_EQ(Importar(abrir, movimento).status, 0);
        arquivo = Arquivo(QStringLiteral("primeiro"));
    }

    QString Arquivo(const QString &pasta)
    {
        // Each call needs a folder of its own, because the first .xsip file found there is the one
        // returned. With none found, value(0) gives an empty string instead of failing on the
        // index.
        Gerar(abrir, pasta);
        const QDir dir(home.Path(pasta));
        return dir.filePath(dir.entryList({QStringLiteral("*.xsip")}, QDir::Files).value(0));
    }

    CliRun Comparar(const QStringList &opcoes = {}) const
    {
        // The status is not checked here, since callers expect anything from 0 to 3. Options
        // follow the command word, while the registration's own come before it.
        return RunVela(home, abrir + QStringList{QStringLiteral("comparar")} + opcoes);
    }

    QJsonObject Json(const QStringList &opcoes, int status) const
    {
        // Output that is not JSON would parse to an empty object, in which "igual" reads as false
        // just as in a real difference. The status check tells the two apart.
        const CliRun run = Comparar(QStringList{QStringLiteral("--json")} + opcoes);
        EXPECT_EQ(run.status, status) << run.out.toStdString() << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    QStringList abrir;
    QString arquivo;
};

TEST_F(CompararCommandTest, NothingDiffersAfterAGenerationAndOneSavedEntryIsOneItem)
{
    const CliRun igual = Comparar();
    EXPECT_EQ(igual.status, 0) << igual.err.toStdString();
    EXPECT_TRUE(igual.out.contains(QStringLiteral("Nenhuma diferença: o arquivo tem os números atuais do trimestre.")));
    // Naming the last file gives the same answer as the run without options above.
    EXPECT_TRUE(Json({QStringLiteral("--arquivo"), arquivo}, 0).value(QStringLiteral("igual")).toBool());

    // This saves over the imported angiologia row for SP in 2014/01, so its events go from 4 to
    // 1250 and no other row changes.
    const CliRun gravado = RunVela(
        home, abrir + QStringList{QStringLiteral("lancamento"), QStringLiteral("gravar"),
                                  QStringLiteral("--contratacao"), QStringLiteral("1"), QStringLiteral("--segmentacao"),
                                  QStringLiteral("1"), QStringLiteral("--item"), QStringLiteral("angiologia"),
                                  QStringLiteral("--uf"), QStringLiteral("SP"), QStringLiteral("--ocorrencia"),
                                  QStringLiteral("2014/01"), QStringLiteral("--eventos"), QStringLiteral("1250")});
    ASSERT_EQ(gravado.status, 0) << gravado.err.toStdString();
    const CliRun texto = Comparar();
    EXPECT_EQ(texto.status, 1);
    EXPECT_TRUE(texto.out.contains(QStringLiteral("1 item difere do arquivo."))) << texto.out.toStdString();
    // The text groups thousands with a point and signs the difference: 1250 - 4 = +1.246.
    EXPECT_TRUE(texto.out.contains(QStringLiteral("eventos 4 → 1.250 (+1.246)"))) << texto.out.toStdString();

    const QJsonObject json = Json({}, 1);
    EXPECT_FALSE(json.value(QStringLiteral("igual")).toBool());
    EXPECT_EQ(json.value(QStringLiteral("itensDiferentes")).toInt(), 1);
    EXPECT_EQ(json.value(QStringLiteral("arquivo")).toObject().value(QStringLiteral("nome")).toString(), arquivo);
    const QJsonArray linhas = json.value(QStringLiteral("linhas")).toArray();
    ASSERT_EQ(linhas.size(), 1);
    const QJsonObject linha = linhas.at(0).toObject();
    EXPECT_EQ(linha.value(QStringLiteral("idItem")).toString(), QStringLiteral("angiologia"));
    EXPECT_EQ(linha.value(QStringLiteral("trimestreOcorrencia")).toString(), QStringLiteral("2014/01"));
    EXPECT_EQ(linha.value(QStringLiteral("uf")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(linha.value(QStringLiteral("situacao")).toString(), QStringLiteral("Alterado"));
    // The counts are JSON numbers without grouping. A text such as "1.250" would make toInt return
    // 0.
    EXPECT_EQ(linha.value(QStringLiteral("arquivo")).toObject().value(QStringLiteral("eventos")).toInt(), 4);
    EXPECT_EQ(linha.value(QStringLiteral("atual")).toObject().value(QStringLiteral("eventos")).toInt(), 1250);
    EXPECT_EQ(linha.value(QStringLiteral("diferenca")).toObject().value(QStringLiteral("eventos")).toInt(), 1246);
    // The group totals carry the roll-up: 10 + 4 events of A in the file.
    const QJsonObject grupoA = json.value(QStringLiteral("grupos")).toArray().at(0).toObject();
    EXPECT_EQ(grupoA.value(QStringLiteral("grupo")).toString(), QStringLiteral("A"));
    EXPECT_EQ(grupoA.value(QStringLiteral("arquivo")).toObject().value(QStringLiteral("eventos")).toInt(), 14);
    // Expense is a text with a decimal point, unlike the comma of the import file. It stays at
    // 1000.50 because the saved entry changed only events and the angiologia row adds nothing.
    EXPECT_EQ(grupoA.value(QStringLiteral("atual")).toObject().value(QStringLiteral("despesa")).toString(),
              QStringLiteral("1000.50"));
}

TEST_F(CompararCommandTest, AContinuationImportShowsItsRowsAndTwoFilesCompare)
{
    // One row is new to the registry and the other repeats the key of an imported one with 2
    // events instead of 3, so both kinds of difference appear.
    const QString continuacao =
        Escrever(QStringLiteral("continuacao.txt"), "1;1;cardiologia;MG;01/01/2014;6;0;0\n"
                                                    "2;4;consultasOdontoInic;RJ;01/04/2014;2;2;10,00\n");
    const CliRun importado = Importar(abrir, continuacao, {QStringLiteral("--continuacao")});
    ASSERT_EQ(importado.status, 0) << importado.out.toStdString() << importado.err.toStdString();
    // Item, UF and situation are joined into one text, so a single lookup proves that all three
    // belong to the same row.
    QStringList vistos;
    for (const QJsonValue &linha : Json({}, 1).value(QStringLiteral("linhas")).toArray())
        vistos << linha.toObject().value(QStringLiteral("idItem")).toString() + QLatin1Char('/') +
                      linha.toObject().value(QStringLiteral("uf")).toString() + QLatin1Char('/') +
                      linha.toObject().value(QStringLiteral("situacao")).toString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("cardiologia/MG/Só agora")))
        << vistos.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("consultasOdontoInic/RJ/Alterado")))
        << vistos.join(QLatin1Char(' ')).toStdString();

    // This must follow the collection of the rows above: the second file takes in the present
    // numbers, after which the registry no longer differs from the last file.
    const QString segundo = Arquivo(QStringLiteral("segundo"));
    EXPECT_EQ(Comparar({QStringLiteral("--sequencial"), QStringLiteral("2")}).status, 0);
    const QJsonObject dois = Json({QStringLiteral("--arquivo"), arquivo, QStringLiteral("--com"), segundo}, 1);
    EXPECT_EQ(dois.value(QStringLiteral("com")).toObject().value(QStringLiteral("nome")).toString(), segundo);
    // The second file holds the state the first was compared with above, so file against file must
    // list as many rows as file against registry did.
    EXPECT_EQ(dois.value(QStringLiteral("linhas")).toArray().size(), static_cast<qsizetype>(vistos.size()));
    const CliRun mesmo = Comparar({QStringLiteral("--arquivo"), segundo, QStringLiteral("--com"), segundo});
    EXPECT_EQ(mesmo.status, 0);
    EXPECT_TRUE(mesmo.out.contains(QStringLiteral("Nenhuma diferença entre os dois arquivos.")));
}

TEST_F(CompararCommandTest, FailuresAndWrongUse)
{
    // The altered copy is still well-formed XML, but its content no longer matches the check the
    // file carries, so it must be refused and not reported as a difference.
    QByteArray alterado = FileBytes(arquivo);
    alterado.replace("<eventos>4</eventos>", "<eventos>5</eventos>");
    const QString adulterado = Escrever(QStringLiteral("adulterado.xsip"), alterado);
    // Status 3 is for a comparison that could not be made, 2 for options that are wrong in
    // themselves. The altered file is tried on both sides, and 9 fails because only one file was
    // generated.
    const struct {
        QStringList opcoes;
        int status;
        const char *mensagem;
    } casos[] = {
        {{QStringLiteral("--arquivo"), adulterado}, 3, "não confere com o conteúdo do arquivo"},
        {{QStringLiteral("--com"), adulterado}, 3, "não confere com o conteúdo do arquivo"},
        {{QStringLiteral("--sequencial"), QStringLiteral("9")}, 3, "O sequencial 9 não está entre os arquivos gerados"},
        {{QStringLiteral("--sequencial"), QStringLiteral("1"), QStringLiteral("--arquivo"), arquivo},
         2,
         "Informe --sequencial ou --arquivo"},
        {{QStringLiteral("--sequencial"), QStringLiteral("x")}, 2, "--sequencial: número inválido"},
    };
    for (const auto &caso : casos) {
        const CliRun run = Comparar(caso.opcoes);
        EXPECT_EQ(run.status, caso.status) << caso.mensagem;
        // The messages are plain char texts with accents, so they are decoded as UTF-8 before the
        // search in the error output.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(caso.mensagem))) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace vela::test
