// The item list's calculated fields, the contract-type code of a caption and the searches.
#include "common/TestSupport.h"

#include "db/ZNData.h"
#include "db/dmdb.h"

#include <QSqlField>

using namespace vela;

// The indent is one blank for each character of the trimmed sequence: "E.01.04.02.01" has 13
// characters and gives 13 blanks, while " A.01.01 " loses its outer blanks and gives 7. The
// "<...>" mark needs a beneficiary count above zero; zero, null and -1 give a single blank. An
// expense of zero or null gives an empty text, other values two decimals with Brazilian
// separators.
TEST(Dmdb, CalculatedFieldsOfAnItemRow)
{
    struct Case {
        QString sequencia;
        QVariant beneficiarios;
        QVariant despesa;
        int blanks;
        QString texto;
        QString valor;
    };
    const Case cases[] = {
        {QStringLiteral("E.01.04.02.01"), 12, 1234567.5, 13, QStringLiteral("<...>"), QStringLiteral("1.234.567,50")},
        {QStringLiteral("A"), 0, 0.0, 1, QStringLiteral(" "), QString()},
        {QStringLiteral(" A.01.01 "), QVariant(), QVariant(), 7, QStringLiteral(" "), QString()},
        {QStringLiteral("H"), -1, -0.05, 1, QStringLiteral(" "), QStringLiteral("-0,05")},
    };
    for (const Case &c : cases) {
        QSqlRecord row;
        for (const char *name :
             {"ID_SEQUENCIA", "DESCRICAO", "TOTAL_BENEFICIARIO_FORA_PERIODO", "TOTAL_DESPESA_LIQUIDA"})
            row.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
        row.setValue(QStringLiteral("ID_SEQUENCIA"), c.sequencia);
        row.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Item"));
        row.setValue(QStringLiteral("TOTAL_BENEFICIARIO_FORA_PERIODO"), c.beneficiarios);
        row.setValue(QStringLiteral("TOTAL_DESPESA_LIQUIDA"), c.despesa);
        Tdmdb::CalcularCampos(row);
        Tdmdb::CalcularCampos(row);  // computing again replaces, never duplicates
        // Four source columns plus three calculated ones, still seven after the second run.
        EXPECT_EQ(row.count(), 7);
        EXPECT_EQ(row.value(QStringLiteral("Descricao_Identada")).toString(),
                  QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("Item"));
        EXPECT_EQ(row.value(QStringLiteral("Texto_Total_Beneficiario")).toString(), c.texto);
        EXPECT_EQ(row.value(QStringLiteral("vTotal_Despesa_Liquida")).toString(), c.valor);
    }
}

// Letter case is ignored, even for the accented letter, but the accent itself counts: "adesao" is
// not recognised. "Familiar por adesão" gives 3, not 1, so the adhesion wording wins over the
// family one. An unknown or empty caption gives 0.
TEST(Dmdb, ContractTypeOfANavigationCaption)
{
    struct Case {
        const char *caption;
        int code;
    };
    const Case cases[] = {{"Coletivo por adesão", 3},  {"COLETIVO POR ADESÃO", 3},
                          {"Coletivo empresarial", 2}, {"Individual ou familiar", 1},
                          {"Familiar por adesão", 3},  {"Coletivo por adesao", 0},
                          {"Ambulatorial", 0},         {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Tdmdb::GetIDSegmentacao(QString::fromUtf8(c.caption)), c.code) << c.caption;
}

// A search describes its columns as texts in the form field;label;mask;width, which
// ColunasPesquisa turns into field definitions. Parts left out at the end are allowed.
TEST(Dmdb, SearchColumnsFromTheirTexts)
{
    const TPesquisaInfo operadora = Tdmdb::Pesquisa_Operadora();
    EXPECT_EQ(operadora.Titulo, QStringLiteral("Operadora"));
    EXPECT_EQ(operadora.CampoRetorno, QStringLiteral("id_operadora"));
    EXPECT_EQ(operadora.CampoPesquisa, QStringLiteral("nome"));
    const TZNFieldList fields = Tdmdb::ColunasPesquisa(operadora.Colunas);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].FieldName, QStringLiteral("id_operadora"));
    EXPECT_EQ(fields[0].DisplayLabel, QStringLiteral("Código"));
    // The code column asks for no mask, while the third column has the CNPJ mask.
    EXPECT_TRUE(fields[0].EditMask.isEmpty());
    EXPECT_EQ(fields[2].EditMask, QStringLiteral("##.###.###/####-##;0; "));
    EXPECT_EQ(fields[2].DisplayWidth, 20);

    // The first text has no field name and is skipped, leaving two fields. The CNPJ column gets
    // its fixed mask in place of the "x", and "largo", not being a number, gives width 0. The last
    // text is a bare field name, so its label is empty.
    const TZNFieldList odd = Tdmdb::ColunasPesquisa(
        {QStringLiteral(";Sem campo;"), QStringLiteral("cnpj;CNPJ;x;largo"), QStringLiteral("nome")});
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0].EditMask, QStringLiteral("##.###.###/####-##;0; "));
    EXPECT_EQ(odd[0].DisplayWidth, 0);
    EXPECT_EQ(odd[1].DisplayLabel, QString());

    const TZNFieldList uf = Tdmdb::ColunasPesquisa(Tdmdb::Pesquisa_uf().Colunas);
    ASSERT_EQ(uf.size(), 2u);
    EXPECT_EQ(uf[1].DisplayLabel, QStringLiteral("Descrição"));
}

class DmdbSearchTest : public test::DataFileTest {
protected:
    // The searches run real SQL, so they need an open data file; the tests above work without one.
    void SetUp() override { OpenFreshDataFile(); }
};

TEST_F(DmdbSearchTest, OperatorSearchListsEachNameOnce)
{
    // The CNPJ literal is in double quotes and relies on the quote rule turning them into single
    // ones before the engine sees the statement.
    const QString insert = QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, cnpj) values "
                                          "(:pid, :ptri, :pnome, \"11222333000181\")");
    const auto add = [&](const char *id, const char *tri, const char *nome) {
        ZNData::Execute(insert, {{QStringLiteral("pid"), QString::fromLatin1(id)},
                                 {QStringLiteral("ptri"), QString::fromLatin1(tri)},
                                 {QStringLiteral("pnome"), QString::fromLatin1(nome)}});
    };
    add("111111", "201403", "BETA");
    add("111111", "201404", "BETA");
    add("222222", "201403", "ALFA");
    add("222222", "201404", "ALFA NOVA");
    TZNQuery query;
    query.SetSQL(Tdmdb::Pesquisa_Operadora().SQL);
    query.Open();
    QStringList rows;
    while (query.Next())
        rows << query.AsString(QStringLiteral("id_operadora")) + QLatin1Char(' ') +
                    query.AsString(QStringLiteral("nome"));
    // BETA has the same name in both quarters and collapses to one row, while operator 222222
    // changed its name and appears twice. The order is by name, so 222222 comes before 111111.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("222222 ALFA"), QStringLiteral("222222 ALFA NOVA"),
                                 QStringLiteral("111111 BETA")}));

    // No state is inserted here: the list comes with the new data file.
    TZNQuery ufs;
    ufs.SetSQL(Tdmdb::Pesquisa_uf().SQL);
    ufs.Open();
    ASSERT_TRUE(ufs.Next());
    EXPECT_EQ(ufs.AsString(QStringLiteral("id_uf")), QStringLiteral("AC"));
}
