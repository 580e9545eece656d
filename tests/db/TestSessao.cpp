// The session owns the open registration: it opens the remembered one, refuses one that
// is gone with the notice the desktop shows, remembers choices in the options row, and
// mirrors what is open in the application variables.
#include "common/TestSupport.h"

#include "db/KRMain.h"
#include "db/OperadoraDAL.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"

using namespace vela;

namespace {

// The tests compare with QString() to mean "nothing there", which works because an empty variant
// converts to an empty string and Qt treats null and empty strings as equal.
QString Var(const char *name) { return TZNApplication::GetInstance().GetVar(QString::fromLatin1(name)).toString(); }

qint64 Contar(const QString &sql) { return ZNData::Scalar(sql).toLongLong(); }

class SessaoTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        // The session is a single instance shared by all tests in the process, so a registration
        // opened by the previous test would still be open here without this call.
        TSessao::Instance().Fechar();
    }

    // Inserts through the DAL and not through the session, so a registered row is neither opened
    // nor remembered until a test asks for it.
    static void Registrar(const QString &operadora, const QString &trimestre, const QString &nome)
    {
        TOperadoraModel model;
        model.Id_Operadora = operadora;
        model.Id_Trimestre = trimestre;
        model.Nome = nome;
        model.CNPJ = QStringLiteral("11222333000181");
        model.Tipo_Apontamento = QStringLiteral("Por UF");
        TOperadoraDAL().Insert(model);
    }

    const TChaveRegistro saudeBoa{QStringLiteral("000019"), QStringLiteral("201402")};
    const TChaveRegistro denteFeliz{QStringLiteral("100005"), QStringLiteral("201304")};
};

TEST(ChaveRegistroTest, ReadsTheShownFormsAndChecksBothParts)
{
    // DoTexto trims the blanks and drops the separators: " 00001-9 " becomes 000019 and "2014/02"
    // becomes 201402.
    const TChaveRegistro chave = TChaveRegistro::DoTexto(QStringLiteral(" 00001-9 "), QStringLiteral("2014/02"));
    EXPECT_EQ(chave, (TChaveRegistro{QStringLiteral("000019"), QStringLiteral("201402")}));
    EXPECT_EQ(chave.TrimestreFormatado(), QStringLiteral("2014/02"));
    EXPECT_EQ(chave.Parametros().value(QStringLiteral("pid_operadora")), QStringLiteral("000019"));
    EXPECT_EQ(chave.Parametros().value(QStringLiteral("pid_trimestre")), QStringLiteral("201402"));
    // Beside a query's other parameters: those stay, and the registration's are the key's own.
    const QVariantMap comOutros = chave.Parametros(
        {{QStringLiteral("pid_item"), QStringLiteral("angiologia")}, {QStringLiteral("pid_operadora"), QString()}});
    EXPECT_EQ(comOutros, (QVariantMap{{QStringLiteral("pid_item"), QStringLiteral("angiologia")},
                                      {QStringLiteral("pid_operadora"), QStringLiteral("000019")},
                                      {QStringLiteral("pid_trimestre"), QStringLiteral("201402")}}));
    EXPECT_TRUE(TChaveRegistro().Vazia());

    struct Caso {
        const char *operadora;
        const char *trimestre;
        bool valida;
    };
    // A valid key has a six-digit operator and a quarter ending in 01 to 04, so 201404 passes
    // while 201405 and 201400 fail. "00001A" and "2014/2" are both six characters long, which
    // shows that length alone is not enough and digits are required.
    for (const Caso &caso :
         {Caso{"000019", "201402", true}, Caso{"000019", "201404", true}, Caso{"000019", "201405", false},
          Caso{"000019", "201400", false}, Caso{"00019", "201402", false}, Caso{"00001A", "201402", false},
          Caso{"000019", "", false}, Caso{"", "201402", false}, Caso{"000019", "2014/2", false}}) {
        // Filled directly and not through DoTexto, so Valida sees the text exactly as written in
        // the table.
        const TChaveRegistro chaveCaso{QString::fromLatin1(caso.operadora), QString::fromLatin1(caso.trimestre)};
        EXPECT_EQ(chaveCaso.Valida(), caso.valida) << caso.operadora << ' ' << caso.trimestre;
    }
}

TEST_F(SessaoTest, OpensTheRememberedRegistrationAndMirrorsIt)
{
    Registrar(saudeBoa.operadora, saudeBoa.trimestre, QStringLiteral("Saude Boa"));
    Registrar(denteFeliz.operadora, denteFeliz.trimestre, QStringLiteral("Dente Feliz"));
    TSessao &sessao = TSessao::Instance();
    // Selecionar only remembers the choice; opening it is a separate step, hence Aberto() is still
    // false on the next line.
    sessao.Selecionar(denteFeliz);
    EXPECT_FALSE(sessao.Aberto());
    // Closing must not forget the choice, because AbrirLembrado below depends on the remembered
    // key surviving it.
    sessao.Fechar();
    EXPECT_EQ(TSessao::ChaveLembrada(), denteFeliz);

    // AbrirLembrado returns the notice to show, so an empty string means that the registration was
    // opened.
    EXPECT_EQ(sessao.AbrirLembrado(), QString());
    EXPECT_TRUE(sessao.Aberto());
    EXPECT_EQ(sessao.Chave(), denteFeliz);
    EXPECT_EQ(sessao.Dados().nome, QStringLiteral("Dente Feliz"));
    EXPECT_EQ(sessao.Dados().cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(sessao.Dados().tipoApontamento, QStringLiteral("Por UF"));
    EXPECT_EQ(Var("id_operadora"), denteFeliz.operadora);
    EXPECT_EQ(Var("ID_TRIMESTRE"), denteFeliz.trimestre);
    EXPECT_EQ(Var("nome_operadora"), QStringLiteral("Dente Feliz"));
    EXPECT_EQ(Var("cnpj_operadora"), QStringLiteral("11222333000181"));

    // Another registration opens without being remembered (the command line's --operadora).
    EXPECT_TRUE(sessao.Abrir(saudeBoa));
    EXPECT_EQ(Var("nome_operadora"), QStringLiteral("Saude Boa"));
    // Abrir changes the open registration and its variables but leaves the remembered key at
    // denteFeliz. Only Selecionar moves it.
    EXPECT_EQ(TSessao::ChaveLembrada(), denteFeliz);

    sessao.Fechar();
    EXPECT_FALSE(sessao.Aberto());
    // Fechar clears the key and the mirrored variables as well as the open state, so no reader of
    // the variables sees the old operator.
    EXPECT_TRUE(sessao.Chave().Vazia());
    EXPECT_EQ(Var("id_operadora"), QString());
    EXPECT_EQ(Var("nome_operadora"), QString());
}

TEST_F(SessaoTest, RefusesARegistrationThatIsGoneWithTheNotice)
{
    TSessao &sessao = TSessao::Instance();
    // The new file has no registrations and no choice was made, so the general notice is expected,
    // without any key in it.
    EXPECT_EQ(sessao.AbrirLembrado(),
              QStringLiteral("Não existe nenhuma Operadora/Trimestre cadastrados para este banco de dados.\r\n\r\n"
                             "O formulário para selecionar a Operadora/Trimestre será aberto automaticamente."));
    EXPECT_FALSE(sessao.Aberto());

    Registrar(saudeBoa.operadora, saudeBoa.trimestre, QStringLiteral("Saude Boa"));
    Registrar(denteFeliz.operadora, denteFeliz.trimestre, QStringLiteral("Dente Feliz"));
    sessao.Selecionar(saudeBoa);
    // Opens it successfully once, so that the later failure starts from an open session.
    ASSERT_EQ(sessao.AbrirLembrado(), QString());
    // Deleted with plain SQL, behind the session's back: the options row still names saudeBoa
    // although its registration no longer exists.
    ZNData::Execute(QStringLiteral("delete from operadora where id_operadora = :pid_operadora and "
                                   "id_trimestre = :pid_trimestre"),
                    saudeBoa.Parametros());

    // The notice is built from the remembered key, with the quarter in its shown form (201402 as
    // 2014/02) and the operator id as stored.
    EXPECT_EQ(sessao.AbrirLembrado(),
              QStringLiteral("Não foi possível abrir o Trimestre \"2014/02\" da operadora \"000019\".\r\n"
                             "O formulário para selecionar a Operadora/Trimestre será aberto automaticamente."));
    // The session was open before this attempt, so a failed AbrirLembrado also closes what was
    // open.
    EXPECT_FALSE(sessao.Aberto());
    // The selection starts from the remembered key, as before.
    EXPECT_EQ(sessao.Chave(), saudeBoa);
    // The id is mirrored even though nothing is open, while the name stays empty as there is no
    // row to take it from. A filled key or id_operadora is therefore no proof of an open
    // registration; ask Aberto().
    EXPECT_EQ(Var("id_operadora"), saudeBoa.operadora);
    EXPECT_EQ(Var("nome_operadora"), QString());
    // A missing registration makes Abrir return false; it does not throw.
    EXPECT_FALSE(sessao.Abrir(saudeBoa));
    EXPECT_FALSE(sessao.Aberto());
}

TEST_F(SessaoTest, RemembersAChoiceInTheOneOptionsRow)
{
    Registrar(saudeBoa.operadora, saudeBoa.trimestre, QStringLiteral("Saude Boa"));
    Registrar(denteFeliz.operadora, denteFeliz.trimestre, QStringLiteral("Dente Feliz"));
    // Without an options row the first Selecionar has to create it with opcaoid 1, and the second
    // has to reuse it.
    ZNData::Execute(QStringLiteral("delete from opcao"));
    TSessao::Instance().Selecionar(saudeBoa);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from opcao where opcaoid = 1")), 1);
    TSessao::Instance().Selecionar(denteFeliz);
    // Counts the whole table, with no filter on opcaoid, so a second row under another id would be
    // noticed.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from opcao")), 1);
    EXPECT_EQ(TSessao::ChaveLembrada(), denteFeliz);
}

TEST_F(SessaoTest, OpeningAnotherDataFileClosesTheRegistration)
{
    Registrar(saudeBoa.operadora, saudeBoa.trimestre, QStringLiteral("Saude Boa"));
    // Has to be open first; otherwise the closed state checked at the end would prove nothing.
    ASSERT_TRUE(TSessao::Instance().Abrir(saudeBoa));
    const QString outro = WriteTemplateFile(QStringLiteral("outro.sipd"));
    TKRMain main;
    // AbrirBancoDados takes no path, so the file must be named in the session before the call.
    TSessao::Instance().DefinirBancoDados(outro);
    ASSERT_TRUE(main.AbrirBancoDados());
    EXPECT_EQ(TSessao::Instance().NomeBancoDados(), outro);
    EXPECT_EQ(Var("nome_banco_dados"), outro);
    // The open registration belonged to the previous file, so changing files must drop the key and
    // its variable too, not just the open flag.
    EXPECT_FALSE(TSessao::Instance().Aberto());
    EXPECT_TRUE(TSessao::Instance().Chave().Vazia());
    EXPECT_EQ(Var("id_operadora"), QString());
}

}  // namespace
