// Installation settings: the application variable over the settings file, the settings file over
// the published default; the support mailbox and the agency's addresses read them the same way.
#include "common/TestSupport.h"

#include "framework/ConfiguracaoInstalacao.h"
#include "framework/ZNApplication.h"
#include "options/EmailSuporte.h"
#include "submission/EnderecosANS.h"

#include <QSettings>

namespace vela::test {
namespace {

// Points the application at a settings file inside a temporary home, so each test starts without
// settings. The application object is a singleton, so whatever a test changes there has to be
// undone.
class ConfiguracaoInstalacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps an invalid QVariant when the variable did not exist.
        FIniAnterior = App().HasVar(kIni) ? App().GetVar(kIni) : QVariant();
        App().SetVar(kIni, home.Path(QStringLiteral("vela.ini")));
    }
    void TearDown() override
    {
        // Emptying is enough to undo these variables, because a blank one counts as unset.
        for (const QString &variavel : {QStringLiteral("email_suporte"), QStringLiteral("endereco_schema_sip")})
            App().SetVar(variavel, QString());
        App().SetVar(kIni, FIniAnterior);
    }
    static TZNApplication &App() { return TZNApplication::GetInstance(); }
    void Gravar(const QString &chave, const QString &valor)
    {
        // The object is local so that its destructor writes the file before the next read.
        QSettings ini(home.Path(QStringLiteral("vela.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("OPTIONS/") + chave, valor);
    }

    inline static const QString kIni = QStringLiteral("nome_arquivo_ini");
    TempHome home;
    QVariant FIniAnterior;
};

TEST_F(ConfiguracaoInstalacaoTest, VariableOverSettingsFileOverPublishedDefault)
{
    // Called directly, the lookup has no default and returns an empty string. The two functions
    // below supply their own.
    EXPECT_EQ(ConfiguracaoInstalacao(QStringLiteral("email_suporte"), QStringLiteral("EMAILSUPORTE")), QString())
        << "no settings file yet";
    EXPECT_EQ(EnderecoSchemaSIP(), QStringLiteral("http://www.ans.gov.br/padroes/sip/schemas/sipV1_02.xsd"));
    EXPECT_TRUE(EmailSuporte().startsWith(QStringLiteral("suporte@")));

    // The blanks around the address are deliberate: the value must come back trimmed.
    Gravar(QStringLiteral("EMAILSUPORTE"), QStringLiteral("  ajuda@operadora.com.br "));
    Gravar(QStringLiteral("SCHEMASIP"), QStringLiteral("file:///opt/sip/sipV1_02.xsd"));
    EXPECT_EQ(EmailSuporte(), QStringLiteral("ajuda@operadora.com.br"));
    EXPECT_EQ(EnderecoSchemaSIP(), QStringLiteral("file:///opt/sip/sipV1_02.xsd"));

    App().SetVar(QStringLiteral("email_suporte"), QStringLiteral("outro@operadora.com.br"));
    // Blanks only, so the lookup falls through to the file, while the other variable, which has
    // text, wins over it.
    App().SetVar(QStringLiteral("endereco_schema_sip"), QStringLiteral("  "));
    EXPECT_EQ(EmailSuporte(), QStringLiteral("outro@operadora.com.br"));
    EXPECT_EQ(EnderecoSchemaSIP(), QStringLiteral("file:///opt/sip/sipV1_02.xsd"))
        << "a blank variable counts as unset";
}

}  // namespace
}  // namespace vela::test
