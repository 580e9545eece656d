/*
 * Exercises the choice and deletion of an operator's quarter against real data files.
 * Registrations are inserted through TOperadoraDAL, read back once by Listar, and then narrowed or
 * turned into filter items by static functions that need only that list. Deletion is a sequence:
 * IniciarExclusao resets the flag, Excluir removes one row, and ExcluiuAtual tells whether the
 * open registration was among those removed. The chosen key lives in the TSessao and
 * TZNApplication singletons, which outlast a single test, so the fixture empties it before each
 * one.
 */
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"
#include "operators/CompetenciaList.h"
#include "operators/SelOperadoraCompetencia.h"
#include "sip/CriarTrimestre.h"

using namespace vela;

namespace {

// Fits plain ASCII items such as keys and quarters; fromLatin1 would read the bytes of an accented
// UTF-8 literal as separate characters.
QStringList Lista(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

QString Var(const char *name) { return TZNApplication::GetInstance().GetVar(QString::fromLatin1(name)).toString(); }

class SelOperadoraCompetenciaTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        // Without this, a quarter selected by an earlier test would still be in the application's
        // variables, and a test that expects no selection would depend on the run order.
        TZNApplication::GetInstance().SetVar(QStringLiteral("id_operadora"), QString());
        TZNApplication::GetInstance().SetVar(QStringLiteral("id_trimestre"), QString());
    }

    static void Registrar(const QString &operadora, const QString &trimestre, const QString &nome,
                          bool estrutura = false)
    {
        TOperadoraModel model;
        model.Id_Operadora = operadora;
        model.Id_Trimestre = trimestre;
        model.Nome = nome;
        model.CNPJ = QStringLiteral("11222333000181");
        TOperadoraDAL().Insert(model);
        // CriarTrimestre runs after the insert, so the item rows are made for a registration that
        // exists. It fills assistencial with 504 rows for the quarter, a number the deletion test
        // counts on.
        if (estrutura)
            TVELALib::CriarTrimestre(operadora, trimestre);
    }

    // Two operators: 000019 in six quarters, 100005 in two.
    static void RegistrarVarios()
    {
        // Quarters go in oldest first, so the latest-first order expected from Listar cannot come
        // from the insertion order. Together with the second operator this gives eight rows, and
        // 201304 and 201402 exist for both.
        for (const char *trimestre : {"201301", "201302", "201303", "201304", "201401", "201402"})
            Registrar(QStringLiteral("000019"), QString::fromLatin1(trimestre), QStringLiteral("Saude Boa"));
        for (const char *trimestre : {"201304", "201402"})
            Registrar(QStringLiteral("100005"), QString::fromLatin1(trimestre), QStringLiteral("Dente Feliz"));
    }

    // Reduces rows to "operator/quarter" texts so that one comparison checks content, order and
    // count, and a failure prints readable keys.
    static QStringList Chaves(const std::vector<TRegistroOperadora> &rows)
    {
        QStringList keys;
        for (const TRegistroOperadora &row : rows)
            keys << row.OperadoraID + QLatin1Char('/') + row.Trimestre;
        return keys;
    }

    // With no connection the count runs on the default data file; the test with two files passes
    // its own to look at the other one.
    static qint64 Contar(const QString &sql, TZNConnection *connection = nullptr)
    {
        return ZNData::Scalar(sql, {}, connection).toLongLong();
    }
    // Dereferences the connection directly, so it may be called only once SetUp has opened the
    // data file.
    static TZNConnection &Default() { return *TZNDBConnection::GetInstance().GetConnection(); }
};

TEST_F(SelOperadoraCompetenciaTest, TheListIsOrderedByOperatorThenLatestQuarterFirst)
{
    RegistrarVarios();
    const TSelOperadoraCompetencia selecao(Default());
    const std::vector<TRegistroOperadora> lista = selecao.Listar();
    EXPECT_EQ(Chaves(lista), Lista({"000019/201402", "000019/201401", "000019/201304", "000019/201303", "000019/201302",
                                    "000019/201301", "100005/201402", "100005/201304"}));
    EXPECT_EQ(lista.front().Nome, QStringLiteral("Saude Boa"));
    EXPECT_EQ(lista.front().CNPJ, QStringLiteral("11222333000181"));

    const std::vector<TItemFiltro> operadoras = TSelOperadoraCompetencia::ItensOperadora(lista);
    // An assertion that stops the test, since the lines after it index the vector up to 2. The
    // eight rows hold two distinct operators, and the entry for no filter comes first with an
    // empty value.
    ASSERT_EQ(operadoras.size(), 3u);
    EXPECT_EQ(operadoras[0].descricao, QStringLiteral("Todos"));
    EXPECT_TRUE(operadoras[0].valor.isEmpty());
    EXPECT_EQ(operadoras[1].valor, QStringLiteral("000019"));
    // The six-digit number is shown with a dash before its last digit: 000019 becomes 00001-9.
    EXPECT_EQ(operadoras[1].descricao, QStringLiteral("<00001-9> Saude Boa"));
    EXPECT_EQ(operadoras[2].descricao, QStringLiteral("<10000-5> Dente Feliz"));

    const std::vector<TItemFiltro> trimestres = TSelOperadoraCompetencia::ItensTrimestre(lista);
    QStringList descricoes;
    for (const TItemFiltro &item : trimestres)
        descricoes << item.descricao;
    EXPECT_EQ(descricoes, Lista({"Todos", "2014/02", "2014/01", "2013/04", "2013/03", "2013/02", "2013/01"}));
    EXPECT_EQ(trimestres[1].valor, QStringLiteral("201402"));
}

TEST_F(SelOperadoraCompetenciaTest, FiltersAndLimits)
{
    RegistrarVarios();
    const std::vector<TRegistroOperadora> lista = TSelOperadoraCompetencia(Default()).Listar();
    struct Case {
        const char *operadora;
        TLimiteLista limite;
        const char *trimestre;
        QStringList esperado;
    };
    // The operator filter comes before the limit: 100005 with Ultimos4 yields its two rows
    // although they are seventh and eighth in the full list. The limit counts rows, not quarters
    // or rows per operator, so without an operator the first four are all of 000019. Especificar
    // with an empty quarter does not filter, and an unknown operator gives an empty list.
    const Case cases[] = {
        {"", TLimiteLista::Ultimos4, "", Lista({"000019/201402", "000019/201401", "000019/201304", "000019/201303"})},
        {"000019", TLimiteLista::Ultimos4, "",
         Lista({"000019/201402", "000019/201401", "000019/201304", "000019/201303"})},
        {"100005", TLimiteLista::Ultimos4, "", Lista({"100005/201402", "100005/201304"})},
        {"", TLimiteLista::Ultimos8, "", Chaves(lista)},
        {"000019", TLimiteLista::Ultimos8, "", Chaves(lista).mid(0, 6)},
        {"", TLimiteLista::Todos, "", Chaves(lista)},
        {"", TLimiteLista::Especificar, "201304", Lista({"000019/201304", "100005/201304"})},
        {"100005", TLimiteLista::Especificar, "201304", Lista({"100005/201304"})},
        {"", TLimiteLista::Especificar, "", Chaves(lista)},
        {"", TLimiteLista::Todos, "201304", Chaves(lista)},  // the quarter only counts with Especificar
        {"999999", TLimiteLista::Todos, "", QStringList()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.operadora) + " " + c.trimestre + " " + std::to_string(int(c.limite)));
        EXPECT_EQ(Chaves(TSelOperadoraCompetencia::Filtrar(lista, QString::fromLatin1(c.operadora), c.limite,
                                                           QString::fromLatin1(c.trimestre))),
                  c.esperado);
    }
}

TEST_F(SelOperadoraCompetenciaTest, ChoosingOnAnEmptyOptionsTableInsertsTheRowThenUpdatesIt)
{
    RegistrarVarios();
    // Removes any options row the fresh file may bring, so the first selection has to insert one
    // instead of updating.
    ZNData::Execute(QStringLiteral("delete from opcao"));
    const TSelOperadoraCompetencia selecao(Default());
    // One call has to reach two places, the application's variables and the opcao table, and both
    // are checked.
    TSessao::Instance().Selecionar({QStringLiteral("000019"), QStringLiteral("201401")});
    EXPECT_EQ(Var("id_operadora"), QStringLiteral("000019"));
    EXPECT_EQ(Var("id_trimestre"), QStringLiteral("201401"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from opcao")), 1);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select opcaoid from opcao")).toInt(), 1);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select id_operadora from opcao")).toString(), QStringLiteral("000019"));

    // The second choice must reuse row 1. A second insert would leave two rows, and it would be
    // unclear which one holds the current choice.
    TSessao::Instance().Selecionar({QStringLiteral("100005"), QStringLiteral("201304")});
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from opcao")), 1);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select id_operadora from opcao where opcaoid = 1")).toString(),
              QStringLiteral("100005"));
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select id_trimestre from opcao where opcaoid = 1")).toString(),
              QStringLiteral("201304"));
    EXPECT_EQ(Var("id_trimestre"), QStringLiteral("201304"));
}

TEST_F(SelOperadoraCompetenciaTest, DeletingCascadesAndFlagsTheOpenRegistration)
{
    Registrar(QStringLiteral("000019"), QStringLiteral("201401"), QStringLiteral("Saude Boa"), true);
    Registrar(QStringLiteral("000019"), QStringLiteral("201402"), QStringLiteral("Saude Boa"), true);
    TSelOperadoraCompetencia selecao(Default());
    // Excluir takes the open registration as an argument, so the test can name one without opening
    // it in the session.
    const TChaveRegistro aberta{QStringLiteral("000019"), QStringLiteral("201402")};

    selecao.IniciarExclusao();
    // The name is left empty on purpose: the row is found by operator and quarter alone. This
    // quarter is not the open one, so the deletion succeeds and the flag stays false.
    EXPECT_TRUE(selecao.Excluir({QStringLiteral("000019"), QString(), QStringLiteral("201401"), {}}, aberta));
    EXPECT_FALSE(selecao.ExcluiuAtual());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_trimestre = \"201401\"")), 0);
    // The other quarter of the same operator keeps its full 504 rows, which shows that the cascade
    // is bound to the quarter and not just to the operator.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_trimestre = \"201402\"")), 504);

    selecao.IniciarExclusao();
    EXPECT_TRUE(selecao.Excluir({QStringLiteral("000019"), QString(), QStringLiteral("201402"), {}}, aberta));
    EXPECT_TRUE(selecao.ExcluiuAtual());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from operadora")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial")), 0);
    // Starting a new round forgets the earlier hit. The row is already gone by now, so the
    // repeated Excluir reports false and does not set anything in motion.
    selecao.IniciarExclusao();
    EXPECT_FALSE(selecao.ExcluiuAtual());
    EXPECT_FALSE(selecao.Excluir({QStringLiteral("000019"), QString(), QStringLiteral("201402"), {}}, aberta));
}

// The selection works on the connection and the open registration it is given, and leaves the
// session alone: deleting the session's registration in another data file does not close it.
TEST_F(SelOperadoraCompetenciaTest, ListAndDeletionWorkOnTheGivenConnectionAndOpenRegistration)
{
    RegistrarVarios();
    const TChaveRegistro daSessao{QStringLiteral("000019"), QStringLiteral("201402")};
    ASSERT_TRUE(TSessao::Instance().Abrir(daSessao));

    TZNConnection outra(QStringLiteral("outra-selecao"));
    // The settings are copied first and the file name is set afterwards, so that Connect opens the
    // second file and not the default one.
    outra.AssignSettings(Default());
    outra.Database = WriteTemplateFile(QStringLiteral("outro.sipd"));
    outra.Connect();
    // Both files hold these two keys for the same operator. Work done on the wrong connection
    // would therefore find matching rows, and only the counts at the end would reveal it.
    for (const char *trimestre : {"201401", "201402"}) {
        TOperadoraModel model;
        model.Id_Operadora = QStringLiteral("000019");
        model.Id_Trimestre = QString::fromLatin1(trimestre);
        model.Nome = QStringLiteral("Saude Boa no outro");
        TOperadoraDAL(&outra).Insert(model);
    }

    TSelOperadoraCompetencia selecao(outra);
    EXPECT_EQ(Chaves(selecao.Listar()), Lista({"000019/201402", "000019/201401"}));

    // The open registration given is another one than the session's.
    const TChaveRegistro aberta{QStringLiteral("000019"), QStringLiteral("201401")};
    selecao.IniciarExclusao();
    // The first row listed is 201402, the session's quarter, but the open registration passed in
    // is 201401, so the flag must stay false. Listing again then gives 201401 as the first row,
    // which does match.
    EXPECT_TRUE(selecao.Excluir(selecao.Listar().front(), aberta));
    EXPECT_FALSE(selecao.ExcluiuAtual());
    selecao.IniciarExclusao();
    EXPECT_TRUE(selecao.Excluir(selecao.Listar().front(), aberta));
    EXPECT_TRUE(selecao.ExcluiuAtual());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from operadora"), &outra), 0);

    // The default data file and the session are as they were.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from operadora")), 8);
    EXPECT_TRUE(TSessao::Instance().Aberto());
    EXPECT_EQ(TSessao::Instance().Chave(), daSessao);
    EXPECT_EQ(Var("id_trimestre"), QStringLiteral("201402"));
    outra.Disconnect();
}

TEST_F(SelOperadoraCompetenciaTest, MessagesAndTexts)
{
    const TSelOperadoraCompetencia selecao(Default());
    EXPECT_EQ(selecao.Titulo(), QStringLiteral("Selecionar Operadora e Trimestre"));
    // value(1) gives an empty text when there is no such entry, so a missing heading fails the
    // comparison instead of aborting the run.
    EXPECT_EQ(selecao.Cabecalho().value(1),
              QStringLiteral("Para excluir um Trimestre, selecione-o e clique em Excluir.<br>"));
    EXPECT_EQ(selecao.TextoBotaoNovo(), QStringLiteral("&Novo"));
    EXPECT_EQ(TSelOperadoraCompetencia::AvisoSelecionarVazio(),
              QStringLiteral("Selecione a Operadora e o trimestre. com os quais deseja Trabalhar !"));
    EXPECT_EQ(
        TSelOperadoraCompetencia::PerguntaExcluir(
            {QStringLiteral("000019"), QStringLiteral("Saude Boa"), QStringLiteral("201401"), {}}),
        QStringLiteral("Deseja excluir a Operadora / Trimestre. ? \r\n\r\nNome: Saude Boa\r\nTrimestre: 2014/01"));
    // Nothing was registered in this test, and an empty table must give an empty list.
    EXPECT_TRUE(selecao.Listar().empty());
}

TEST_F(SelOperadoraCompetenciaTest, TheOperatorViewShowsTheOpenRegistrationOnly)
{
    RegistrarVarios();
    // With no selection the session's key is empty, and the view answers with no value rather than
    // with the first operator it finds.
    EXPECT_FALSE(TCompetenciaList::Abrir(TSessao::Instance().Chave()).has_value());
    TSessao::Instance().Selecionar({QStringLiteral("100005"), QStringLiteral("201402")});
    const std::optional<TOperadoraAberta> aberta = TCompetenciaList::Abrir(TSessao::Instance().Chave());
    ASSERT_TRUE(aberta.has_value());
    EXPECT_EQ(aberta->ID_Operadora, QStringLiteral("100005"));
    EXPECT_EQ(aberta->Nome, QStringLiteral("Dente Feliz"));
    EXPECT_EQ(aberta->CNPJ, QStringLiteral("11222333000181"));
    // Quarter 201401 exists, but for 000019 only. Operator and quarter have to match in the same
    // row.
    EXPECT_FALSE(TCompetenciaList::Abrir({QStringLiteral("100005"), QStringLiteral("201401")}).has_value());
}

}  // namespace
