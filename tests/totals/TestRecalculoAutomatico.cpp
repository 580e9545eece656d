/*
 * Exercises the automatic recalculation and its record of finished quarters, a marker row in envio
 * with sequencial 99999 whose content lists them. recalcularTotais returns true when it ran and
 * false when the quarter was already listed. The tests open a quarter in the session, call it, and
 * then compare both the totals and the marker; the last one checks the error text on its own.
 */
#include "common/TotalsFixture.h"

#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "totals/RecalculoAutomatico.h"

using namespace vela;
using namespace vela::test;

namespace {

class RecalculoAutomaticoTest : public TotalsTest {
protected:
    // Reads the marker content for the fixture's operator and the given quarter, decoding the
    // stored bytes as UTF-8.
    QString Marcador(const QString &trimestre) const
    {
        return QString::fromUtf8(
            ZNData::Scalar(QStringLiteral("select conteudo_xml from envio where id_operadora = :pop and id_trimestre = "
                                          ":ptri and sequencial = 99999"),
                           {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), trimestre}})
                .toByteArray());
    }

    void Abrir(const QString &trimestre) { TSessao::Instance().Abrir({kOperadora, trimestre}); }
};

}  // namespace

// The automatic run happens once per operator and quarter; another quarter of the same
// operator runs once too.
TEST_F(RecalculoAutomaticoTest, RunsOncePerQuarter)
{
    CriarTrimestre(QStringLiteral("201402"));
    CriarTrimestre(QStringLiteral("201403"));
    for (const QString &trimestre : {QStringLiteral("201402"), QStringLiteral("201403")}) {
        SCOPED_TRACE(trimestre.toStdString());
        Abrir(trimestre);
        // A direct insert rolls nothing up, so the consultasMedicas row found below can only come
        // from the recalculation.
        Inserir(Em(QStringLiteral("alergiaImunologia")), 5, std::nullopt, 0);

        EXPECT_TRUE(recalcularTotais(Registro()));
        ASSERT_TRUE(Linha(Em(QStringLiteral("consultasMedicas"))).has_value());
        EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas")))->ttEventos, 5);
        // The quarter and a blank go in front of the former content; with none before, the blank
        // stays at the end, as in "201402 ".
        EXPECT_EQ(Marcador(trimestre), trimestre + QLatin1Char(' '));

        // Removing a row that a recalculation would recreate makes a second run visible: it must
        // still be missing after the call that returns false.
        ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_item = \"consultasMedicas\""));
        EXPECT_FALSE(recalcularTotais(Registro()));
        EXPECT_FALSE(Linha(Em(QStringLiteral("consultasMedicas"))).has_value());
        EXPECT_EQ(Marcador(trimestre), trimestre + QLatin1Char(' '));
    }
}

// A quarter listed in an existing marker row is not recalculated; one missing from it is,
// and is put in front of the former content.
TEST_F(RecalculoAutomaticoTest, ExistingMarkerRow)
{
    CriarTrimestre(QStringLiteral("201402"));
    // The row belongs to 201402 but its text names only 201304, so the first call runs and the
    // second does not. What counts is the content, not the existence of the row.
    ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial, conteudo_xml) values "
                                   "(:pop, \"201402\", 99999, :pconteudo)"),
                    {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("pconteudo"), QByteArray("201304")}});
    EXPECT_TRUE(recalcularTotais(Registro()));
    EXPECT_EQ(Marcador(QStringLiteral("201402")), QStringLiteral("201402 201304"));
    EXPECT_FALSE(recalcularTotais(Registro()));
}

// A failure reports the error's class and message and records nothing.
TEST_F(RecalculoAutomaticoTest, FailureIsReportedAndNotRecorded)
{
    CriarTrimestre(QStringLiteral("201402"));
    // No operator row for the open quarter: the marker row cannot be written.
    Abrir(QStringLiteral("209901"));
    try {
        recalcularTotais(Registro());
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Ocorreu um erro no processo de Recálculo.\r\n\r\n"
                                                              "Exception class name = EDatabaseError\r\n"
                                                              "Exception message = ")))
            << error.message().toStdString();
    }
    // Counts the whole table, so no marker was left under either quarter.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from envio")).toInt(), 0);
}

TEST(MensagemErroRecalculo, NamesClassAndMessage)
{
    // A DatabaseError is named EDatabaseError in the text, while a standard exception such as
    // std::runtime_error appears under the general name Exception.
    EXPECT_EQ(
        MensagemErroRecalculo(DatabaseError(QStringLiteral("falhou"))),
        QStringLiteral("Ocorreu um erro no processo de Recálculo.\r\n\r\nException class name = EDatabaseError\r\n"
                       "Exception message = falhou"));
    EXPECT_EQ(MensagemErroRecalculo(std::runtime_error("x")),
              QStringLiteral("Ocorreu um erro no processo de Recálculo.\r\n\r\nException class name = Exception\r\n"
                             "Exception message = x"));
}
