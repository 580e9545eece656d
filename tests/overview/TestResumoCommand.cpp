// `vela resumo`, run as a user would run it, against `vela itens` and after `vela validar`.
#include "OverviewFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vela;
using test::CliRun;
using test::OverviewTest;

namespace {

// Runs the program as a separate process on the file that OverviewTest prepares, so what is tested
// is its output and exit status, not its classes.
class ResumoCommand : public OverviewTest {
protected:
    void SetUp() override
    {
        // The order matters: the base fills the data file over the shared connection, and Fechar
        // then releases it before the first child process opens it.
        OverviewTest::SetUp();
        Fechar();
    }

    CliRun Vela(const QStringList &arguments)
    {
        return test::RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Output that is
    // not valid JSON gives an empty object, and the lookups in the tests then fail.
    QJsonObject Resumo()
    {
        const CliRun run = Vela({QStringLiteral("resumo"), QStringLiteral("--json")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
};

}  // namespace

// Takes each panel of the summary, asks `itens` for the same contract type and segment, and
// compares the two row by row, so two separate commands must agree on the totals.
TEST_F(ResumoCommand, TopItemsEqualTheItemTotalsOfItens)
{
    const QJsonObject resumo = Resumo();
    const QJsonArray quadros = resumo[QStringLiteral("quadros")].toArray();
    ASSERT_EQ(quadros.size(), 2);
    int comparados = 0;
    for (const QJsonValue &value : quadros) {
        const QJsonObject quadro = value.toObject();
        const CliRun itens =
            Vela({QStringLiteral("--json"), QStringLiteral("itens"), QStringLiteral("--contratacao"),
                  QString::number(quadro[QStringLiteral("contratacao")].toInt()), QStringLiteral("--segmentacao"),
                  QString::number(quadro[QStringLiteral("segmentacao")].toInt())});
        ASSERT_EQ(itens.status, 0) << itens.err.toStdString();
        QJsonArray topo;
        // Keeps the top level of the item tree: a sequence of one character such as "A" stays,
        // while "A.01" is left out.
        for (const QJsonValue &row : QJsonDocument::fromJson(itens.out.toUtf8())[QStringLiteral("itens")].toArray())
            if (row[QStringLiteral("idSequencia")].toString().trimmed().size() == 1)
                topo.append(row);
        const QJsonArray nossos = quadro[QStringLiteral("itens")].toArray();
        // Stops here if the lengths differ, since the loop below uses one index for both arrays.
        ASSERT_EQ(nossos.size(), topo.size());
        for (qsizetype i = 0; i < topo.size(); ++i) {
            const QJsonObject deles = topo.at(i).toObject();
            const QJsonObject nosso = nossos.at(i).toObject();
            const QString item = deles[QStringLiteral("idItem")].toString();
            EXPECT_EQ(nosso[QStringLiteral("idItem")].toString(), item);
            // `itens` gives the count as text with dots between thousands, so "1.234" becomes 1234
            // before it is compared with the plain number of the summary.
            EXPECT_EQ(nosso[QStringLiteral("eventos")].toInteger(),
                      deles[QStringLiteral("totalEventoOcorrido")].toString().remove(QLatin1Char('.')).toLongLong())
                << item.toStdString();
            EXPECT_EQ(nosso[QStringLiteral("despesa")].toString(),
                      deles[QStringLiteral("totalDespesaLiquida")].toString())
                << item.toStdString();
            // `itens` shows "<...>" in place of a total of beneficiaries, so the two can be
            // compared just on whether there are any.
            EXPECT_EQ(nosso[QStringLiteral("beneficiarios")].toInteger() > 0,
                      deles[QStringLiteral("textoTotalBeneficiario")].toString() == QStringLiteral("<...>"))
                << item.toStdString();
            ++comparados;
        }
    }
    // Shows that the loops really compared something; with empty lists they would pass without a
    // single check.
    EXPECT_EQ(comparados, 6);  // A, B, C, D, H and I
    EXPECT_EQ(quadros.at(0)[QStringLiteral("itens")].toArray().at(0)[QStringLiteral("despesa")].toString(),
              QStringLiteral("1000.00"));
}

// Follows one quarter through three states: not yet validated, validated, and changed after the
// validation.
TEST_F(ResumoCommand, JsonFollowsValidationAndChanges)
{
    QJsonObject resumo = Resumo();
    EXPECT_EQ(resumo[QStringLiteral("operadora")].toString(), test::kOperadoraResumo);
    EXPECT_EQ(resumo[QStringLiteral("trimestre")].toString(), QStringLiteral("2014/04"));
    EXPECT_EQ(resumo[QStringLiteral("nome")].toString(), QStringLiteral("OPERADORA DE TESTE"));
    // Three entries were saved for this quarter, but the total rows they roll up into are stored
    // and counted too.
    EXPECT_EQ(resumo[QStringLiteral("linhas")].toInt(), 6);
    EXPECT_EQ(resumo[QStringLiteral("trimestreAnterior")].toString(), QStringLiteral("2014/03"));
    EXPECT_EQ(resumo[QStringLiteral("limiteVariacao")].toInt(), 50);
    const QJsonArray grupos = resumo[QStringLiteral("grupos")].toArray();
    ASSERT_EQ(grupos.size(), 9);
    const QJsonObject a = grupos.at(0).toObject();
    EXPECT_EQ(a[QStringLiteral("grupo")].toString(), QStringLiteral("A"));
    EXPECT_EQ(a[QStringLiteral("despesa")].toString(), QStringLiteral("1000.00"));
    EXPECT_EQ(a[QStringLiteral("variacaoDespesa")][QStringLiteral("anterior")].toString(), QStringLiteral("500.00"));
    // From 500.00 to 1000.00 is (1000 - 500) / 500 = 100%, above the limit of 50, hence the
    // highlight checked next.
    EXPECT_DOUBLE_EQ(a[QStringLiteral("variacaoDespesa")][QStringLiteral("percentual")].toDouble(), 100.0);
    EXPECT_TRUE(a[QStringLiteral("destacado")].toBool());
    // The previous quarter has an entry in group A alone, so the last group has no earlier amount
    // to divide by and its percentage is null, not 0.
    EXPECT_TRUE(grupos.at(8)[QStringLiteral("variacaoDespesa")][QStringLiteral("percentual")].isNull());
    const QJsonArray historico = resumo[QStringLiteral("historico")].toArray();
    ASSERT_EQ(historico.size(), 2);
    EXPECT_EQ(historico.at(1)[QStringLiteral("trimestre")].toString(), QStringLiteral("2014/04"));
    // 1000.00 from consultaMedProntSoc plus 123.45 from consultasOdontoInic; angiologia was saved
    // without an expense.
    EXPECT_EQ(historico.at(1)[QStringLiteral("despesa")].toString(), QStringLiteral("1123.45"));
    EXPECT_FALSE(resumo[QStringLiteral("validacao")][QStringLiteral("vigente")].toBool());
    EXPECT_TRUE(resumo[QStringLiteral("ultimoArquivo")].isNull());
    EXPECT_EQ(resumo[QStringLiteral("proximoPasso")][QStringLiteral("passo")].toString(), QStringLiteral("validar"));

    const CliRun validar = Vela({QStringLiteral("validar")});
    // Both statuses mean that the validation ran: 1 says that it found errors, which the check of
    // "erros" below ties to the count.
    ASSERT_TRUE(validar.status == 0 || validar.status == 1) << validar.err.toStdString();
    resumo = Resumo();
    const QJsonObject validacao = resumo[QStringLiteral("validacao")].toObject();
    EXPECT_TRUE(validacao[QStringLiteral("vigente")].toBool());
    EXPECT_EQ(validacao[QStringLiteral("erros")].toInt() > 0, validar.status == 1);
    EXPECT_TRUE(validacao[QStringLiteral("texto")].toString().startsWith(QStringLiteral("Validado em ")));
    EXPECT_TRUE(QDateTime::fromString(validacao[QStringLiteral("validadoEm")].toString(), Qt::ISODate).isValid());
    // Which step follows depends on whether errors were found, so the test asks just that it is no
    // longer the validation.
    EXPECT_NE(resumo[QStringLiteral("proximoPasso")][QStringLiteral("passo")].toString(), QStringLiteral("validar"));

    // RJ has no row for this item yet, so the save adds rows instead of changing one: 6 + 3 gives
    // the 9 expected at the end. Being a change, it also makes the validation out of date.
    const CliRun gravar = Vela({QStringLiteral("lancamento"), QStringLiteral("gravar"), QStringLiteral("--contratacao"),
                                QStringLiteral("1"), QStringLiteral("--segmentacao"), QStringLiteral("1"),
                                QStringLiteral("--item"), QStringLiteral("angiologia"), QStringLiteral("--uf"),
                                QStringLiteral("RJ"), QStringLiteral("--ocorrencia"), QStringLiteral("2014/04"),
                                QStringLiteral("--eventos"), QStringLiteral("3")});
    ASSERT_EQ(gravar.status, 0) << gravar.err.toStdString();
    const CliRun texto = Vela({QStringLiteral("resumo")});
    ASSERT_EQ(texto.status, 0) << texto.err.toStdString();
    EXPECT_TRUE(texto.out.contains(QStringLiteral("Validação: não validado desde a última alteração")))
        << texto.out.toStdString();
    EXPECT_TRUE(texto.out.contains(QStringLiteral("Próximo passo: Validar o movimento")));
    // angiologia in RJ and the rows of A.01 and A it rolls up into.
    EXPECT_TRUE(texto.out.contains(QStringLiteral("Linhas de movimento: 9"))) << texto.out.toStdString();
}

// Tells two refusals apart: a quarter that was not registered ends with status 1 and a message, a
// surplus argument with status 2.
TEST_F(ResumoCommand, RefusesWhatItCannotShow)
{
    const CliRun ausente = Vela({QStringLiteral("--trimestre"), QStringLiteral("2013/01"), QStringLiteral("resumo")});
    EXPECT_EQ(ausente.status, 1);
    EXPECT_TRUE(ausente.err.contains(QStringLiteral("Operadora/trimestre não encontrado")))
        << ausente.err.toStdString();
    EXPECT_EQ(Vela({QStringLiteral("resumo"), QStringLiteral("demais")}).status, 2);
}
