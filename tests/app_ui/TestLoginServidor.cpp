// The desktop's opening of a data file on a server with no password stored: it asks for the
// analyst's own user and password, keeps them for the session or, when asked, in the settings.
#include "MainViewFixture.h"
#include "framework_ui/ScreenShot.h"

#include "app/LoginServidorView.h"
#include "db/CredencialServidor.h"
#include "db/KRMain.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace vela;
using namespace vela::test;

namespace {

// Nothing listens on port 1: the opening fails after the question, which is what is tested.
const QString kServidor = QStringLiteral("localhost/1:/srv/sip/operadora.sipd");

class LoginServidor : public MainViewTest {
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        qunsetenv("VELA_DB_PASSWORD");
        qunsetenv("VELA_DB_USER");
        EsquecerCredencialSessao();
        Ativar();
        TZNDialogSeam::ClearRecords();
    }
    void TearDown() override
    {
        EsquecerCredencialSessao();
        MainViewTest::TearDown();
    }

    // Answers the question with the user and password, or cancels it when `usuario` is empty.
    void Responder(const QString &usuario, const QString &senha, bool guardar)
    {
        TZNDialogSeam::SetDialogHandler([=, this](QDialog &dialog) {
            auto *view = qobject_cast<TLoginServidorView *>(&dialog);
            if (!view)
                return int(QDialog::Rejected);
            ++perguntas;
            proposto = view->EditUsuario()->text();
            if (usuario.isEmpty())
                return int(QDialog::Rejected);
            view->EditUsuario()->setText(usuario);
            view->EditSenha()->setText(senha);
            view->CheckGuardar()->setChecked(guardar);
            SaveScreen(view, QStringLiteral("TLoginServidorView"));
            view->accept();
            return view->result();
        });
    }

    bool Abrir()
    {
        try {
            return window->AbrirCaminho(kServidor);
        } catch (const std::exception &error) {
            falha = QString::fromUtf8(error.what());
            return false;
        }
    }

    int perguntas = 0;
    QString proposto;
    QString falha;
};

}  // namespace

TEST_F(LoginServidor, AsksForTheAnalystsLoginAndKeepsItForTheSession)
{
    Responder(QStringLiteral("ana"), QStringLiteral("segredo-da-ana"), false);
    EXPECT_FALSE(Abrir());
    EXPECT_EQ(perguntas, 1);
    // The superuser is never proposed.
    EXPECT_EQ(proposto, QString());
    // The connection was tried with what was typed: the server was not there.
    EXPECT_TRUE(falha.contains(QStringLiteral("Não foi possível conectar ao servidor Firebird")))
        << falha.toStdString();
    EXPECT_EQ(CredencialServidor().usuario, QStringLiteral("ana"));
    EXPECT_EQ(CredencialServidor().senha, QStringLiteral("segredo-da-ana"));
    // Not stored: the settings file holds neither.
    const QByteArray ini = FileBytes(TKRMain().GetNomeArquivoIni());
    EXPECT_FALSE(ini.contains("Usuario=")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("segredo-da-ana"));
    // Known for the session now: the next opening does not ask again.
    Abrir();
    EXPECT_EQ(perguntas, 1);
}

TEST_F(LoginServidor, KeepsTheLoginInTheSettingsWhenAskedAndNeverInClear)
{
    Responder(QStringLiteral("beto"), QStringLiteral("segredo-do-beto"), true);
    Abrir();
    EXPECT_EQ(perguntas, 1);
    const QByteArray ini = FileBytes(TKRMain().GetNomeArquivoIni());
    EXPECT_TRUE(ini.contains("Usuario=beto")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Senha="));
    EXPECT_FALSE(ini.contains("segredo-do-beto"));
    // Another session of the program reads them from the settings, and proposes the user.
    EsquecerCredencialSessao();
    EXPECT_EQ(CredencialServidor().usuario, QStringLiteral("beto"));
    EXPECT_EQ(CredencialServidor().senha, QStringLiteral("segredo-do-beto"));
}

TEST_F(LoginServidor, CancelOpensNothingAndAStoredPasswordIsNotAskedFor)
{
    Responder(QString(), QString(), false);
    EXPECT_FALSE(Abrir());
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
    EXPECT_FALSE(window->BancoAberto());

    // A password from the environment (or the settings) is used without a question.
    qputenv("VELA_DB_PASSWORD", "de-fora");
    Abrir();
    EXPECT_EQ(perguntas, 1);
    qunsetenv("VELA_DB_PASSWORD");
}

TEST_F(LoginServidor, TheDialogWantsAUserAndAPassword)
{
    TLoginServidorView view(kServidor, QStringLiteral("ana"));
    view.EditSenha()->clear();
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Rejected);
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().first().text, QStringLiteral("Informe a senha do usuário do servidor."));
    view.EditUsuario()->clear();
    view.EditSenha()->setText(QStringLiteral("x"));
    view.accept();
    EXPECT_EQ(TZNDialogSeam::Messages().last().text, QStringLiteral("Informe o usuário do servidor."));
    view.EditUsuario()->setText(QStringLiteral("ana"));
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(view.Credencial().usuario, QStringLiteral("ana"));
    EXPECT_EQ(view.Credencial().senha, QStringLiteral("x"));
    EXPECT_EQ(view.EditSenha()->echoMode(), QLineEdit::Password);
}
