// The options row: its creation, flags, passwords, mail and proxy settings and checks.
#include "common/TestSupport.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "db/OpcaoBLL.h"
#include "db/OpcaoDAL.h"
#include "mail/SmtpClient.h"
#include "reports/ZNReportLib.h"

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlRecord>

using namespace vela;

namespace {

// The tests go through the DAL and then check the raw columns with Coluna, or plant raw values
// with Gravar and read them back through the DAL. The key pairs the operator with the quarter that
// the DAL is asked about.
class OpcaoStoreTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        Abrir(QStringLiteral("123456"), QStringLiteral("201404"));
    }

    // Changes the key in memory and leaves the options row alone, so the two can disagree, as when
    // another quarter has just been opened.
    void Abrir(const QString &operadora, const QString &trimestre) { chave = {operadora, trimestre}; }

    static QVariant Coluna(const QString &column)
    {
        // Column names cannot be bound as parameters, so the name is joined into the statement.
        // The options row has the fixed id 1.
        return ZNData::Scalar(QStringLiteral("select ") + column + QStringLiteral(" from opcao where opcaoid = 1"));
    }

    static void Gravar(const QString &column, const QVariant &value)
    {
        // No where clause is needed, since the table holds a single row. The value is bound, so a
        // null can be stored too.
        ZNData::Execute(QStringLiteral("update opcao set ") + column + QStringLiteral(" = :pvalor"),
                        {{QStringLiteral("pvalor"), value}});
    }

    TOpcaoDAL dal;
    TChaveRegistro chave;
};

}  // namespace

TEST_F(OpcaoStoreTest, RowIsCreatedOnceWithItsDefaults)
{
    // A new data file has no options row, and Get reports that as an empty result without creating
    // one.
    ASSERT_EQ(dal.Count(), 0);
    EXPECT_FALSE(dal.Get().has_value());
    const TOpcaoModel model = dal.GetOrCreate(chave);
    EXPECT_EQ(dal.Count(), 1);
    EXPECT_EQ(Coluna(QStringLiteral("opcaoid")).toInt(), 1);
    EXPECT_EQ(Coluna(QStringLiteral("id_operadora")).toString(), QStringLiteral("123456"));
    EXPECT_EQ(Coluna(QStringLiteral("id_trimestre")).toString(), QStringLiteral("201404"));
    EXPECT_EQ(Coluna(QStringLiteral("pasta_xml")).toString(), TZNApplication::StartupPath(false));
    // The flags are stored as "N", not left null, whereas the mail port stays null until one is
    // given.
    for (const char *flag : {"enviar_xml_sem_validar", "utilizarproxy", "habilitarsmtp"})
        EXPECT_EQ(Coluna(QString::fromLatin1(flag)).toString(), QStringLiteral("N")) << flag;
    EXPECT_TRUE(Coluna(QStringLiteral("smtpporta")).isNull());
    EXPECT_EQ(model.Pasta_Xml, TZNApplication::StartupPath(false));

    // Written behind the DAL's back: the second call has to read the existing row, so the theme
    // comes back and neither defaults nor a second row replace it.
    Gravar(QStringLiteral("tema"), QStringLiteral("Seven"));
    EXPECT_EQ(dal.GetOrCreate(chave).Tema, QStringLiteral("Seven"));
    EXPECT_EQ(dal.Count(), 1);
}

TEST_F(OpcaoStoreTest, FlagsAcceptTheirTextForms)
{
    dal.GetOrCreate(chave);
    struct Case {
        QVariant stored;
        bool gerarExpostos;  // the general reading
        bool subtrairTotal;  // exactly "S"
    };
    // The same text goes into both flags to show the two readings apart. A small "s" turns
    // GerarExpostos on but not SubtrairTotal, which needs a capital "S". Empty, null and unknown
    // texts count as off in both.
    const Case cases[] = {
        {QStringLiteral("S"), true, true},
        {QStringLiteral("s"), true, false},
        {QStringLiteral("N"), false, false},
        {QStringLiteral(""), false, false},
        {QVariant(QMetaType(QMetaType::QString)), false, false},
        {QStringLiteral("X"), false, false},
    };
    for (const Case &c : cases) {
        Gravar(QStringLiteral("GerarExpostos"), c.stored);
        Gravar(QStringLiteral("SubtrairTotal"), c.stored);
        EXPECT_EQ(dal.GetGerarExpostos(), c.gerarExpostos) << c.stored.toString().toStdString();
        EXPECT_EQ(dal.GetSubtrairTotal(chave), c.subtrairTotal) << c.stored.toString().toStdString();
        // The model must agree with the direct getter, as both read the same column.
        EXPECT_EQ(dal.Get()->GerarExpostos, c.gerarExpostos);
    }
    // The longer forms fit GerarExpostos only through a wider value: the model reads them too.
    for (const char *text : {"SIM", "sim", "TRUE", "true"}) {
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("GERAREXPOSTOS"), QMetaType(QMetaType::QString)));
        row.setValue(0, QString::fromLatin1(text));
        TOpcaoModel model;
        model.GetValuesFromDataset(row);
        EXPECT_TRUE(model.GerarExpostos) << text;
    }
}

TEST_F(OpcaoStoreTest, SubtrairTotalFollowsTheOpenOperatorAndQuarter)
{
    // With no row yet the setting reads as off, and writing it changes nothing: SetSubtrairTotal
    // updates a matching row and does not create one.
    EXPECT_FALSE(dal.GetSubtrairTotal(chave));
    dal.SetSubtrairTotal(chave, true);
    EXPECT_EQ(dal.Count(), 0);

    dal.GetOrCreate(chave);
    dal.SetSubtrairTotal(chave, true);
    EXPECT_EQ(Coluna(QStringLiteral("subtrairtotal")).toString(), QStringLiteral("S"));
    EXPECT_TRUE(dal.GetSubtrairTotal(chave));

    // Another quarter is open but the row still names the old one: nothing is found.
    Abrir(QStringLiteral("123456"), QStringLiteral("201501"));
    EXPECT_FALSE(dal.GetSubtrairTotal(chave));
    // Must match no row, since the row still names quarter 201404; the raw column therefore keeps
    // its "S".
    dal.SetSubtrairTotal(chave, false);
    EXPECT_EQ(Coluna(QStringLiteral("subtrairtotal")).toString(), QStringLiteral("S"));

    // Once the selection rewrites the row, the setting is found again.
    Gravar(QStringLiteral("id_trimestre"), QStringLiteral("201501"));
    // The old "S" shows again without being set, because the row's quarter now equals the key's.
    EXPECT_TRUE(dal.GetSubtrairTotal(chave));
    dal.SetSubtrairTotal(chave, false);
    EXPECT_EQ(Coluna(QStringLiteral("subtrairtotal")).toString(), QStringLiteral("N"));
}

TEST_F(OpcaoStoreTest, PasswordsAreNeverStoredInClearText)
{
    TOpcaoModel model = dal.GetOrCreate(chave);
    // The three passwords share the word "segredo", so one search in the raw columns finds a leak
    // of any of them. The user name is saved as a contrast: it stays readable.
    model.SMTPSenha = QStringLiteral("segredo-smtp");
    model.ProxySenha = QStringLiteral("segredo-proxy");
    model.Senha_ANS = QStringLiteral("segredo-ans");
    model.SMTPUsuario = QStringLiteral("usuario");
    dal.Save(model);

    for (const char *column : {"smtpsenha", "proxysenha", "senha_ans"}) {
        const QString stored = Coluna(QString::fromLatin1(column)).toString();
        EXPECT_TRUE(TPasswordProtector::IsProtected(stored)) << column;
        EXPECT_FALSE(stored.contains(QStringLiteral("segredo"))) << column;
    }
    EXPECT_EQ(Coluna(QStringLiteral("smtpusuario")).toString(), QStringLiteral("usuario"));
    // The round trip through Get must give back the clear passwords, so the protection is
    // reversible here.
    const TOpcaoModel read = *dal.Get();
    EXPECT_EQ(read.SMTPSenha, QStringLiteral("segredo-smtp"));
    EXPECT_EQ(read.ProxySenha, QStringLiteral("segredo-proxy"));
    EXPECT_EQ(read.Senha_ANS, QStringLiteral("segredo-ans"));

    // The longest password that fits each column, and one that does not.
    model.SMTPSenha = QString(TPasswordProtector::MaxPasswordBytes(50), QLatin1Char('s'));
    model.ProxySenha = QString(TPasswordProtector::MaxPasswordBytes(60), QLatin1Char('p'));
    dal.Save(model);
    EXPECT_EQ(dal.Get()->SMTPSenha, model.SMTPSenha);
    EXPECT_EQ(dal.Get()->ProxySenha, model.ProxySenha);
    // One byte more no longer fits. Save throws instead of cutting the protected text, which could
    // not be opened again, and the next check finds the earlier password still stored.
    model.SMTPSenha += QLatin1Char('s');
    EXPECT_THROW(dal.Save(model), Error);
    EXPECT_EQ(dal.Get()->SMTPSenha.size(), TPasswordProtector::MaxPasswordBytes(50));
}

TEST_F(OpcaoStoreTest, ClearTextFromAnOlderFileIsReadThenProtected)
{
    dal.GetOrCreate(chave);
    // Planted directly, as the DAL would protect them on the way in.
    Gravar(QStringLiteral("smtpsenha"), QStringLiteral("antiga"));
    Gravar(QStringLiteral("senha_ans"), QStringLiteral("ans123"));
    TOpcaoModel model = *dal.Get();
    EXPECT_EQ(model.SMTPSenha, QStringLiteral("antiga"));
    EXPECT_EQ(model.Senha_ANS, QStringLiteral("ans123"));

    // Nothing was edited in between: an ordinary save is enough to protect what was read in clear
    // text.
    dal.Save(model);
    EXPECT_TRUE(TPasswordProtector::IsProtected(Coluna(QStringLiteral("smtpsenha")).toString()));
    EXPECT_TRUE(TPasswordProtector::IsProtected(Coluna(QStringLiteral("senha_ans")).toString()));
    EXPECT_EQ(dal.Get()->SMTPSenha, QStringLiteral("antiga"));
    // A password that was never given stays empty and does not come back as something else.
    EXPECT_EQ(dal.Get()->ProxySenha, QString());
}

TEST_F(OpcaoStoreTest, MailSettingsAreUsableOnlyWhenComplete)
{
    struct Case {
        QString servidor;
        std::optional<int> porta;
        QString usuario;
        QString senha;
        QString tipo;
        bool utilizavel;
        bool ssl;
    };
    const QString s = QStringLiteral("smtp.exemplo.com.br");
    const QString u = QStringLiteral("envio");
    const QString p = QStringLiteral("senha");
    // Usable means a server, a port above zero, a user and a password: taking away one of the four
    // is enough to fail. SSL follows the connection type alone, so port 0 with "SSL" is unusable
    // but still has SSL set, and "TLS" does not set it.
    const Case cases[] = {
        {s, 465, u, p, QStringLiteral("SSL"), true, true},
        {s, 587, u, p, QStringLiteral("TLS"), true, false},
        {s, 25, u, p, QString(), true, false},
        {s, 0, u, p, QStringLiteral("SSL"), false, true},
        {s, std::nullopt, u, p, QString(), false, false},
        {QString(), 25, u, p, QString(), false, false},
        {s, 25, QString(), p, QString(), false, false},
        {s, 25, u, QString(), QString(), false, false},
    };
    for (const Case &c : cases) {
        // The same row is returned on each pass, so a case must overwrite what the one before it
        // saved.
        TOpcaoModel model = dal.GetOrCreate(chave);
        model.HabilitarSMTP = true;
        model.SMTPServidor = c.servidor;
        model.SMTPPorta = c.porta;
        model.SMTPUsuario = c.usuario;
        model.SMTPSenha = c.senha;
        model.SMTPTipoConexao = c.tipo;
        model.SMTPNome = QStringLiteral("Operadora");
        model.SMTPEmail = QStringLiteral("sip@exemplo.com.br");
        dal.Save(model);
        // Read back from the saved row, not from the model, so the password has been protected and
        // opened again on the way.
        const TSMTPConfig config = dal.GetConfiguracaoSMTP();
        // A missing port is shown as -1 in a failure message.
        EXPECT_EQ(config.Utilizavel(), c.utilizavel) << c.porta.value_or(-1);
        EXPECT_EQ(config.SSL, c.ssl);
        EXPECT_EQ(config.Senha, c.senha);
        EXPECT_EQ(config.Email, QStringLiteral("sip@exemplo.com.br"));
    }
}

TEST_F(OpcaoStoreTest, ProxySettingsOnlyWhenSwitchedOn)
{
    TOpcaoModel model = dal.GetOrCreate(chave);
    model.ProxyServidor = QStringLiteral("proxy.local");
    model.ProxyPorta = 3128;
    model.ProxyUsuario = QStringLiteral("rede");
    model.ProxySenha = QStringLiteral("senha-proxy");
    // The settings are saved with the switch left off, its default. The proxy configuration then
    // comes back inactive and with an empty server, so a caller cannot pick up the stored one by
    // mistake.
    dal.Save(model);
    EXPECT_FALSE(dal.GetConfiguracaoProxy().Ativo);
    EXPECT_TRUE(dal.GetConfiguracaoProxy().Servidor.isEmpty());

    // Turning on the flag alone brings the settings back: they had stayed in the row the whole
    // time.
    Gravar(QStringLiteral("utilizarproxy"), QStringLiteral("S"));
    const TProxyConfig config = dal.GetConfiguracaoProxy();
    EXPECT_TRUE(config.Ativo);
    EXPECT_EQ(config.Servidor, QStringLiteral("proxy.local"));
    EXPECT_EQ(config.Porta, 3128);
    EXPECT_EQ(config.Usuario, QStringLiteral("rede"));
    EXPECT_EQ(config.Senha, QStringLiteral("senha-proxy"));
}

TEST_F(OpcaoStoreTest, TurningMailOffClearsItsSevenSettings)
{
    TOpcaoModel model = dal.GetOrCreate(chave);
    model.HabilitarSMTP = true;
    model.SMTPServidor = QStringLiteral("smtp");
    model.SMTPPorta = 25;
    model.SMTPUsuario = QStringLiteral("u");
    model.SMTPSenha = QStringLiteral("p");
    model.SMTPTipoConexao = QStringLiteral("TLS");
    model.SMTPNome = QStringLiteral("n");
    model.SMTPEmail = QStringLiteral("e@x");
    // An option unrelated to mail, to show that clearing goes no further than the mail settings.
    model.Tema = QStringLiteral("Coffee");
    dal.Save(model);
    // Changes the model in memory; the row follows with the next Save.
    TOpcaoBLL::DesabilitarSMTP(model);
    dal.Save(model);
    EXPECT_EQ(Coluna(QStringLiteral("habilitarsmtp")).toString(), QStringLiteral("N"));
    // The port is the seventh setting. It goes back to null and not to 0, while the six text
    // columns checked next become empty.
    EXPECT_TRUE(Coluna(QStringLiteral("smtpporta")).isNull());
    for (const char *column : {"smtpservidor", "smtpusuario", "smtpsenha", "smtptipoconexao", "smtpnome", "smtpemail"})
        EXPECT_EQ(Coluna(QString::fromLatin1(column)).toString(), QString()) << column;
    EXPECT_EQ(Coluna(QStringLiteral("tema")).toString(), QStringLiteral("Coffee"));
}

TEST_F(OpcaoStoreTest, APasswordFromAnotherUserOrComputerIsSaidAndKeptUntilANewOneIsGiven)
{
    // Another OS user (or the computer a backup came from) saved the passwords with its own key.
    test::TempHome outro;
    // Same data file and same options row, but a key file in another home, so what this DAL
    // protects cannot be opened by the fixture's own.
    const TOpcaoDAL dele(nullptr, TPasswordProtector(outro.Path(QStringLiteral("vela.key"))));
    TOpcaoModel model = dele.GetOrCreate(chave);
    model.HabilitarSMTP = true;
    model.SMTPServidor = QStringLiteral("smtp.operadora");
    model.SMTPPorta = 587;
    model.SMTPUsuario = QStringLiteral("sip");
    model.SMTPSenha = QStringLiteral("senha-do-outro");
    model.ProxySenha = QStringLiteral("proxy-do-outro");
    dele.Save(model);
    // The protected texts are kept as stored, to be compared character by character after the
    // other side has saved.
    const QString smtp = Coluna(QStringLiteral("smtpsenha")).toString();
    const QString proxy = Coluna(QStringLiteral("proxysenha")).toString();
    ASSERT_TRUE(TPasswordProtector::IsProtected(smtp));

    // Here they cannot be opened: they read empty, and that is said, not taken for no password.
    TOpcaoModel aqui = *dal.Get();
    EXPECT_EQ(aqui.SMTPSenha, QString());
    EXPECT_EQ(aqui.ProxySenha, QString());
    EXPECT_TRUE(aqui.SenhaIlegivel(QStringLiteral("SMTPSenha")));
    // This password was not given at all: it reads empty as well, but it is not reported as
    // unreadable.
    EXPECT_FALSE(aqui.SenhaIlegivel(QStringLiteral("Senha_ANS")));
    EXPECT_EQ(TOpcaoBLL::AvisosSenhas(aqui),
              QStringList({QStringLiteral("A senha do servidor SMTP foi gravada por outro usuário ou computador; "
                                          "informe-a novamente."),
                           QStringLiteral("A senha do servidor Proxy foi gravada por outro usuário ou computador; "
                                          "informe-a novamente.")}));
    // The mail password is empty in the model, yet the ordinary check must not call it missing,
    // since one is stored.
    const TZNAlertList alertas = TOpcaoBLL::Verificar(aqui);
    for (const auto &alert : alertas.GetAlertList())
        EXPECT_NE(alert->FText, QStringLiteral("A Senha do SMTP não foi informada."));
    // Where the mail password is used, the same is said instead of a missing configuration.
    const std::shared_ptr<TSmtpClient> client = TKRLib::ConfigurarSMTP(aqui);
    // The mark travels from the model to the mail client, so CheckMailClient can name the real
    // reason without access to the options.
    EXPECT_TRUE(client->FPasswordUnreadable);
    try {
        TZNReportLib::CheckMailClient(client.get());
        ADD_FAILURE() << "a client without its password passed the check";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), TOpcaoBLL::MensagemSenhaIlegivel(QStringLiteral("SMTPSenha")));
    }

    // Saving another option here writes both back as they were: the other user still reads them.
    aqui.Tema = QStringLiteral("Coffee");
    dal.Save(aqui);
    // Equal text shows that the stored values were passed through, not protected again from the
    // empty passwords in the model.
    EXPECT_EQ(Coluna(QStringLiteral("smtpsenha")).toString(), smtp);
    EXPECT_EQ(Coluna(QStringLiteral("proxysenha")).toString(), proxy);
    EXPECT_EQ(dele.Get()->SMTPSenha, QStringLiteral("senha-do-outro"));
    EXPECT_EQ(dele.Get()->Tema, QStringLiteral("Coffee"));

    // A password given here replaces the kept one; turning mail off clears it.
    aqui = *dal.Get();
    // A non-empty password takes precedence over the kept text. It is protected with this user's
    // key, so the mark for it disappears, while the proxy password, which was not touched, stays
    // unreadable: the two are tracked separately.
    aqui.SMTPSenha = QStringLiteral("nova");
    dal.Save(aqui);
    EXPECT_EQ(dal.Get()->SMTPSenha, QStringLiteral("nova"));
    EXPECT_FALSE(dal.Get()->SenhaIlegivel(QStringLiteral("SMTPSenha")));
    EXPECT_TRUE(dal.Get()->SenhaIlegivel(QStringLiteral("ProxySenha")));
    // Puts both passwords back under the other key, so the turning-off case starts again from an
    // unreadable one. The proxy column has been rewritten as well, hence the new reading for the
    // later comparison.
    dele.Save(model);
    const QString proxyDeNovo = Coluna(QStringLiteral("proxysenha")).toString();
    aqui = *dal.Get();
    ASSERT_TRUE(aqui.SenhaIlegivel(QStringLiteral("SMTPSenha")));
    // An empty password alone would make Save write the kept text back, so turning mail off has to
    // drop that text too. The proxy password keeps its own.
    TOpcaoBLL::DesabilitarSMTP(aqui);
    dal.Save(aqui);
    EXPECT_EQ(Coluna(QStringLiteral("smtpsenha")).toString(), QString());
    EXPECT_EQ(Coluna(QStringLiteral("proxysenha")).toString(), proxyDeNovo);
}

TEST(OpcaoChecks, OkButtonReportsEveryFailedCheck)
{
    // These checks work on a model alone and need no data file, just real paths on disk.
    test::TempHome home;
    const QString folder = home.Dir().path();
    const QString file = home.Path(QStringLiteral("dados.diopsd"));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind,
    // which is enough for a check of existence.
    QFile(file).open(QIODevice::WriteOnly);
    const QString missing = home.Path(QStringLiteral("nao-existe"));
    const QString nl = QStringLiteral("\r\n");

    // With proxy and mail off and both paths empty there is nothing to check, so unset folders are
    // not reported.
    TOpcaoModel empty;
    EXPECT_EQ(TOpcaoBLL::Verificar(empty).Count(), 0);

    TOpcaoModel proxy;
    proxy.UtilizarProxy = true;
    // Port 0 counts as not given, and so does a server made of blanks further down. The mail port
    // is valid, so no alert is expected for it.
    proxy.ProxyPorta = 0;
    proxy.HabilitarSMTP = true;
    proxy.SMTPPorta = 25;
    proxy.SMTPServidor = QStringLiteral("  ");
    // This setting must name a file: the folder exists but is refused, while the model below
    // passes with a file. Pasta_Xml is the reverse and needs a folder.
    proxy.Pasta_DIOPS_Confronto_Dados = folder;
    proxy.Pasta_Xml = missing;
    const TZNAlertList alerts = TOpcaoBLL::Verificar(proxy);
    const QStringList expected = {
        QStringLiteral("O servidor Proxy não foi informado."),
        QStringLiteral("A porta do servidor Proxy não foi informada."),
        QStringLiteral("O servidor SMTP não foi informado."),
        QStringLiteral("A Senha do SMTP não foi informada."),
        QStringLiteral("O usuário SMTP não foi informado."),
        QStringLiteral("A pasta informada não existe") + nl + QStringLiteral("Informado: ") + folder,
        QStringLiteral("A pasta informada para o armazenamento do XML gerado não existe") + nl +
            QStringLiteral("Informado: ") + missing,
    };
    QStringList texts;
    for (const auto &alert : alerts.GetAlertList()) {
        texts << alert->FText;
        EXPECT_EQ(alert->FAlertType, TAlertType::atError);
    }
    // Comparing the lists whole fixes the order and the number of alerts as well as their texts: a
    // failed check does not stop the later ones.
    EXPECT_EQ(texts, expected);

    TOpcaoModel good;
    good.UtilizarProxy = true;
    good.ProxyServidor = QStringLiteral("proxy");
    good.ProxyPorta = 8080;
    good.HabilitarSMTP = true;
    good.SMTPServidor = QStringLiteral("smtp");
    good.SMTPUsuario = QStringLiteral("u");
    good.SMTPSenha = QStringLiteral("p");
    good.Pasta_DIOPS_Confronto_Dados = file;
    good.Pasta_Xml = folder;
    // Everything but the mail port is filled in, so exactly one alert is due; giving the port then
    // clears it.
    const TZNAlertList portOnly = TOpcaoBLL::Verificar(good);
    ASSERT_EQ(portOnly.Count(), 1);
    EXPECT_EQ(portOnly.At(0).FText, QStringLiteral("A Porta SMTP não foi informada."));
    good.SMTPPorta = 587;
    EXPECT_EQ(TOpcaoBLL::Verificar(good).Count(), 0);
}

TEST(OpcaoChecks, MailTestNeedsEverySetting)
{
    TOpcaoModel model;
    // "Nenhum" counts as no connection type. The mail test is stricter here than Verificar, which
    // accepted the model above with its type left empty.
    model.SMTPTipoConexao = QStringLiteral("Nenhum");
    const TZNAlertList alerts = TOpcaoBLL::VerificarTesteSMTP(model);
    QStringList texts;
    for (const auto &alert : alerts.GetAlertList())
        texts << alert->FText;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Informe o servidor"), QStringLiteral("Informe a porta"),
                                  QStringLiteral("Informe o usuário"), QStringLiteral("Informe a senha"),
                                  QStringLiteral("Informe o tipo de conexão")}));
    // With the five settings filled in, the same model passes; its sender name and address are
    // still empty, so the test does not ask for them.
    model.SMTPServidor = QStringLiteral("smtp");
    model.SMTPPorta = 465;
    model.SMTPUsuario = QStringLiteral("u");
    model.SMTPSenha = QStringLiteral("p");
    model.SMTPTipoConexao = QStringLiteral("SSL");
    EXPECT_EQ(TOpcaoBLL::VerificarTesteSMTP(model).Count(), 0);
}
