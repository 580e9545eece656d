// The analytic grid's rules: header clicks, the description as second key, filters and the
// rows handed to the report.
#include "reports/AnaliticoGrade.h"

#include <gtest/gtest.h>

namespace vela {
namespace {

// Column positions in the order of TAnaliticoGrade::Colunas(), which is also the order of the
// values in the rows below.
constexpr int kUF = 3;
constexpr int kDescricao = 4;
constexpr int kEventos = 5;
constexpr int kDespesa = 9;

QStringList Lista(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Five rows chosen so that sorting has something to decide: two states appear twice, two rows
// share 5 events, two share the description "Exames", and one description begins with an accented
// letter. Amounts are whole cents, so 123456789 is shown as 1.234.567,89.
TReportTable Dados()
{
    QStringList columns;
    for (const TAnaliticoColuna &coluna : TAnaliticoGrade::Colunas())
        columns << coluna.campo;
    // One more column than the grid shows; it takes the thirteenth value of each row, "A.01".
    columns << QStringLiteral("Sequencia");
    TReportTable table(columns);
    const struct {
        const char *uf, *descricao;
        qint64 eventos, centavos;
    } rows[] = {{"SP", "Exames", 5, 1000},
                {"RJ", "Consultas", 5, 250},
                {"SP", "Ágata", 12, 99},
                {"AC", "Terapias", 1, 123456789},
                {"RJ", "Exames", 30, 0}};
    for (const auto &row : rows)
        table.AppendRow({QStringLiteral("Individual"), QStringLiteral("Ambulatorial"), QStringLiteral("201401"),
                         QString::fromUtf8(row.uf), QString::fromUtf8(row.descricao), row.eventos, 0, row.eventos, 0,
                         row.centavos, 0, row.centavos, QStringLiteral("A.01")});
    return table;
}

// Reads one column from top to bottom as displayed text, so the expectations cover order, filter
// and formatting together.
QStringList Coluna(const TAnaliticoGrade &grade, int column)
{
    QStringList texts;
    for (int row = 0; row < grade.RowCount(); ++row)
        texts << grade.Texto(row, column);
    return texts;
}

// The steps build on each other: the result of a click depends on which column was sorted before
// it and in which direction.
TEST(AnaliticoGrade, HeaderClicksSortThenReverseWithTheDescriptionSecond)
{
    TAnaliticoGrade grade(Dados());
    EXPECT_EQ(grade.OrderBy(), QString());
    EXPECT_EQ(Coluna(grade, kUF), Lista({"SP", "RJ", "SP", "AC", "RJ"}));  // loaded order

    grade.ClicarColuna(kUF);
    EXPECT_EQ(grade.OrderBy(), QStringLiteral("id_uf"));
    EXPECT_EQ(Coluna(grade, kUF), Lista({"AC", "RJ", "RJ", "SP", "SP"}));
    // Within RJ, Consultas comes before Exames, and within SP, Ágata before Exames, although both
    // pairs were loaded the other way round or apart.
    EXPECT_EQ(Coluna(grade, kDescricao), Lista({"Terapias", "Consultas", "Exames", "Ágata", "Exames"}));

    grade.ClicarColuna(kUF);  // was ascending: descending, the description still ascending
    EXPECT_EQ(grade.OrderBy(), QStringLiteral("id_uf desc"));
    EXPECT_TRUE(grade.Descendente());
    EXPECT_EQ(Coluna(grade, kUF), Lista({"SP", "SP", "RJ", "RJ", "AC"}));
    EXPECT_EQ(Coluna(grade, kDescricao), Lista({"Ágata", "Exames", "Consultas", "Exames", "Terapias"}));

    grade.ClicarColuna(kUF);  // descending is not ascending: ascending again
    EXPECT_EQ(grade.OrderBy(), QStringLiteral("id_uf"));

    // Numbers sort as numbers, not as text ("30" after "5"); ties by description.
    grade.ClicarColuna(kEventos);
    EXPECT_EQ(Coluna(grade, kEventos), Lista({"1", "5", "5", "12", "30"}));
    // Row 1 is the first of the two rows with 5 events. The SP one (Exames) was loaded first, so
    // Consultas here proves the tie went by description.
    EXPECT_EQ(grade.Texto(1, kDescricao), QStringLiteral("Consultas"));
    grade.ClicarColuna(kDespesa);
    // The first click on a new column sorts ascending, so it takes this second one to get
    // descending.
    grade.ClicarColuna(kDespesa);
    EXPECT_EQ(grade.OrderBy(), QStringLiteral("Total_Despesa_Liquida desc"));
    EXPECT_EQ(Coluna(grade, kDespesa), Lista({"1.234.567,89", "10,00", "2,50", "0,99", "0,00"}));

    // Accents sort as letters (Ágata before Consultas), not after Z.
    grade.ClicarColuna(kDescricao);
    EXPECT_EQ(grade.OrderBy(), QStringLiteral("VDescricao"));
    EXPECT_EQ(grade.Texto(0, kDescricao), QStringLiteral("Ágata"));
}

// A stable sort is required here: rows whose keys compare equal must stay as loaded in both
// directions, so descending is not simply the ascending list reversed.
TEST(AnaliticoGrade, TextsThatDifferOnlyInCaseAreEqualAndKeepTheirOrder)
{
    QStringList columns;
    for (const TAnaliticoColuna &coluna : TAnaliticoGrade::Colunas())
        columns << coluna.campo;
    TReportTable table(columns);
    const struct {
        const char *uf, *descricao;
    } rows[] = {{"SP", "exames"}, {"RJ", "Consultas"}, {"AC", "EXAMES"}, {"sp", "Exames"}, {"MG", "Ágata"}};
    for (const auto &row : rows)
        table.AppendRow({QStringLiteral("Individual"), QStringLiteral("Ambulatorial"), QStringLiteral("201401"),
                         QString::fromUtf8(row.uf), QString::fromUtf8(row.descricao), 1, 0, 1, 0, 0, 0, 0});
    TAnaliticoGrade grade(table);
    const struct {
        int column;
        // The states identify the rows: "SP" and "sp" are different rows that compare equal, and
        // the spelling shows which one came first.
        QStringList ufs;
    } clicks[] = {
        {kDescricao, Lista({"MG", "RJ", "SP", "AC", "sp"})},
        {kDescricao, Lista({"SP", "AC", "sp", "RJ", "MG"})},  // descending; the equal ones as loaded
        {kUF, Lista({"AC", "MG", "RJ", "SP", "sp"})},
        {kUF, Lista({"SP", "sp", "RJ", "MG", "AC"})},
    };
    // The clicks run on one grid, so the second click on a column reverses the first. The three
    // spellings of "exames" read SP, AC, sp both times.
    for (const auto &click : clicks) {
        grade.ClicarColuna(click.column);
        EXPECT_EQ(Coluna(grade, kUF), click.ufs) << qPrintable(grade.OrderBy());
    }
}

// Filtering must change which rows are visible without touching the sort, and the table for the
// report must hold the same rows in the same order as the screen.
TEST(AnaliticoGrade, FiltersKeepTheOrderAndFeedTheReport)
{
    TAnaliticoGrade grade(Dados());
    // Two clicks give descending events: 30, 12, 5, 5, 1. The expected lists below follow that
    // order.
    grade.ClicarColuna(kEventos);
    grade.ClicarColuna(kEventos);
    // Column -1 searches all columns. The cases show that case is ignored, that amounts match as
    // displayed ("1.234.567"), that "sp" is not found when only the description is searched, and
    // that a blank text shows every row again.
    const struct {
        int column;
        const char *texto;
        QStringList descricoes;
    } cases[] = {
        {kUF, "rj", Lista({"Exames", "Consultas"})},
        {-1, "exa", Lista({"Exames", "Exames"})},
        {-1, "1.234.567", Lista({"Terapias"})},
        {kDescricao, "sp", {}},
        {kUF, "  ", Lista({"Exames", "Ágata", "Consultas", "Exames", "Terapias"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texto);
        // Each call replaces the filter before it: after "rj", the search for "exa" finds the SP
        // row as well.
        grade.Filtrar(c.column, QString::fromUtf8(c.texto));
        EXPECT_EQ(Coluna(grade, kDescricao), c.descricoes);
        const TReportTable visiveis = grade.Visiveis();
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the table's rows.
        ASSERT_EQ(visiveis.RowCount(), c.descricoes.size());
        for (int row = 0; row < visiveis.RowCount(); ++row)
            EXPECT_EQ(visiveis.Value(row, QStringLiteral("VDescricao")).toString(), c.descricoes.at(row));
    }
    grade.Filtrar(kUF, QStringLiteral("AC"));
    EXPECT_TRUE(grade.Filtrado());
    grade.LimparFiltros();
    EXPECT_FALSE(grade.Filtrado());
    EXPECT_EQ(grade.RowCount(), 5);
    EXPECT_EQ(grade.OrderBy(), QStringLiteral("Total_Evento_Ocorrido desc"));  // the sort stays
}

// A default table has neither rows nor columns, yet sorting, filtering and taking the visible rows
// must all work on it.
TEST(AnaliticoGrade, NoMovementIsAnEmptyGrid)
{
    TAnaliticoGrade grade{TReportTable()};
    EXPECT_EQ(grade.RowCount(), 0);
    grade.ClicarColuna(kUF);
    grade.Filtrar(-1, QStringLiteral("x"));
    EXPECT_EQ(grade.Visiveis().RowCount(), 0);
}

}  // namespace
}  // namespace vela
