// The options dialog, opened with "Opções..." from the main window: its pages, the checks of
// OK, the row read back after reopening the data file, protected passwords, the theme, and
// the mail settings test against a real SMTP server on the loopback address.
#include "common_ui/JanelaRegistrada.h"
#include "common/ServidorSmtp.h"
#include "framework_ui/FormShape.h"
#include "framework_ui/ScreenShot.h"

#include "framework/ZNApplication.h"
#include "framework/ui/ZNFrmAlertList.h"
#include "framework/ui/ZNThemes.h"
#include "db/ZNData.h"
#include "db/OpcaoBLL.h"
#include "db/OpcaoDAL.h"
#include "options/ui/OpcaoView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTableWidget>

using namespace vela;
using namespace vela::test;

namespace {

// The two passwords differ from each other and are long and unusual, so a mix-up of the proxy and
// mail fields shows when they are read back, and a hit in a byte search of the files is not
// chance.
const QString kSenhaProxy = QStringLiteral("Proxy-Segredo-7781");
const QString kSenhaSMTP = QStringLiteral("Smtp-Segredo-4419");

// A test hands Opcoes a script that plays the user, then checks what the dialog left behind in the
// data file, in the recorded messages and in `alertas`. GoogleTest builds a new fixture for each
// test, so `alertas` starts empty, but it keeps growing over several calls of Opcoes inside one
// test.
class OpcaoViewTest : public JanelaRegistradaTest {
protected:
    // Runs "Opções..." with `script` on the dialog; the alert dialog's lines go to `alertas`.
    int Opcoes(const std::function<void(TOpcaoView &)> &script)
    {
        // Stays -1 when the command opens no TOpcaoView, a value that neither Accepted (1) nor
        // Rejected (0) can be mistaken for.
        int result = -1;
        // The handler holds references to `script` and `result`, which end with this call, so it
        // must not run after Opcoes returns. The next call of Opcoes replaces it.
        roteiro = [&](QDialog &dialog) {
            // The same handler receives nested dialogs too: when the script clicks OK and a check
            // fails, the alert list arrives here while the script is still running.
            if (auto *view = dynamic_cast<TOpcaoView *>(&dialog)) {
                view->show();
                script(*view);
                // The click on OK or the reject() inside the script has already set the result. A
                // script that does neither leaves 0, which reads as Rejected.
                result = view->result();
                view->hide();
                return result;
            }
            // The rows are loaded by hand before they are read. Column 1 holds the message text,
            // and the lines are appended in grid order.
            if (auto *alert = dynamic_cast<TZNFrmAlertList *>(&dialog)) {
                alert->Load();
                for (int row = 0; row < alert->Grid()->rowCount(); ++row)
                    alertas << alert->Grid()->item(row, 1)->text();
            }
            // The alert list, like any dialog that is not the options one, is answered as if the
            // user had cancelled it.
            return int(QDialog::Rejected);
        };
        // The dialog has to open and close within this call, since `result` is returned right
        // after it.
        Comando("acOpcao");
        return result;
    }

    // Ticks the box and fills the seven mail settings. The box goes first, as a user would do it,
    // because unticking it empties and disables the fields. `tipo` must be spelled as the page
    // offers it: on a combo box that is not editable, setCurrentText changes nothing when no item
    // matches.
    static void PreencherSMTP(QWidget &f, int porta, const QString &tipo)
    {
        Controle<QCheckBox>(f, "chkSMTP")->setChecked(true);
        Controle<QLineEdit>(f, "edtSMTPServidor")->setText(QStringLiteral("127.0.0.1"));
        Controle<QLineEdit>(f, "edtSMTPPorta")->setText(QString::number(porta));
        Controle<QLineEdit>(f, "edtSMTPUsuario")->setText(QStringLiteral("sip"));
        Controle<QLineEdit>(f, "edtSMTPSenha")->setText(kSenhaSMTP);
        Controle<QComboBox>(f, "cbxTipoConexao")->setCurrentText(tipo);
        Controle<QLineEdit>(f, "edtSMTPNome")->setText(QStringLiteral("Operadora Teste"));
        Controle<QLineEdit>(f, "edtSMTPEmail")->setText(QStringLiteral("sip@operadora.com.br"));
    }

    // click() runs the connected slots before it returns, so after a refused OK the alert list has
    // already been through `roteiro` and `alertas` is filled when the script goes on.
    static void Ok(TOpcaoView &view) { view.ButtonOK()->click(); }

    QStringList alertas;
};

// The names are gathered while the dialog is open and compared after it closes, against literal
// lists, so a page that is renamed, moved or dropped shows up even though the loop takes its
// captions from the dialog itself.
TEST_F(OpcaoViewTest, OpensFromTheCommandWithEveryPageInOrder)
{
    QStringList navegacao;
    QStringList paginas;
    QStringList rotulos;
    const int result = Opcoes([&](TOpcaoView &view) {
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Opções do ") + TZNApplication::GetInstance().ProductName());
        QWidget &f = view;
        for (int i = 0; i < Controle<QListWidget>(f, "lstNavegacao")->count(); ++i)
            navegacao << Controle<QListWidget>(f, "lstNavegacao")->item(i)->text();
        // Checked before any call of MostrarPagina, so this is the page the dialog opens on by
        // itself.
        EXPECT_EQ(Controle<QStackedWidget>(f, "pgcOpcoes")->currentWidget()->objectName(),
                  QStringLiteral("pagImportacao"));
        SaveScreen(&view, QStringLiteral("TOpcaoView"));
        rotulos = Rotulos(view);
        // A blank caption is a separator and leads to no page, so it is skipped here, though it
        // still counts as a row of the navigation list.
        for (const QString &caption : TOpcaoView::Paginas()) {
            if (caption.isEmpty())
                continue;
            // A click on a link, compared ignoring case and surrounding blanks.
            EXPECT_TRUE(view.MostrarPagina(QStringLiteral("  ") + caption.toUpper() + QStringLiteral(" ")));
            // Read after each switch, so a switch that did nothing would repeat the previous
            // page's name and break the comparison at the end.
            paginas << Controle<QStackedWidget>(f, "pgcOpcoes")->currentWidget()->objectName();
        }
        view.MostrarPagina(QStringLiteral("Servidor SMTP"));
        SaveScreen(&view, QStringLiteral("TOpcaoView_SMTP"));
        view.MostrarPagina(QStringLiteral("Validação"));
        SaveScreen(&view, QStringLiteral("TOpcaoView_Validacao"));
        view.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Eight rows for seven pages: the empty text is the separator between the general pages and
    // the ones from the proxy on.
    EXPECT_EQ(navegacao, (Textos({"Importação", "Geral", "Validação", "Tema Visual", "", "Servidor Proxy",
                                  "Servidor SMTP", "Geração XML"})));
    // Every field is announced by its label.
    rotulos.sort();
    // Each entry pairs a caption with the object name of its field, which tells apart captions
    // used twice, such as "Porta". The list is sorted by character value before the comparison, so
    // layout order does not matter, but a new entry must be put in its sorted place here.
    EXPECT_EQ(rotulos, (Textos({"Banco de Dados do CorvelDesk (Para Conferência de Informações) -> edtDiops",
                                "Endereço de Email: -> edtSMTPEmail", "Escolha um dos Temas abaixo -> lstTemas",
                                "Nome: -> edtSMTPNome", "Pasta armazenamento XML gerado -> edtPastaXml",
                                "Porta -> edtProxyPorta", "Porta -> edtSMTPPorta", "Senha -> edtProxySenha",
                                "Senha -> edtSMTPSenha", "Servidor -> edtProxyServidor", "Servidor -> edtSMTPServidor",
                                "Usar o seguinte tipo de conexão criptografada: -> cbxTipoConexao",
                                "Usuário -> edtProxyUsuario", "Usuário -> edtSMTPUsuario",
                                "Variação destacada na Página Inicial (em relação ao trimestre anterior) -> "
                                "spnLimiteVariacao"})));
    EXPECT_EQ(paginas, (Textos({"pagImportacao", "pagGeral", "pagValidacao", "pagTema", "pagProxy", "pagSMTP",
                                "pagGeracaoXML"})));
}

// One dialog saves, the data file is reopened, and a second dialog must show the same values. The
// second one is cancelled, so the reads from TOpcaoDAL at the end still see what the first one
// stored.
TEST_F(OpcaoViewTest, OptionsSavedAreReadBackAfterReopeningTheDataFile)
{
    // An empty name gives the test's home folder itself. It has to exist, because OK refuses an
    // XML folder that does not.
    const QString pasta = home.Path(QString());
    const int result = Opcoes([&](TOpcaoView &view) {
        QWidget &f = view;
        Controle<QCheckBox>(f, "chkSubtrairTotal")->setChecked(true);
        Controle<QLineEdit>(f, "edtPastaXml")->setText(pasta);
        Controle<QCheckBox>(f, "chkSemValidar")->setChecked(true);
        // 80 differs from 50, the limit the overview reports when none was stored, so a value lost
        // on the way would be noticed.
        Controle<QSpinBox>(f, "spnLimiteVariacao")->setValue(80);
        Controle<QCheckBox>(f, "chkProxy")->setChecked(true);
        Controle<QLineEdit>(f, "edtProxyServidor")->setText(QStringLiteral("proxy.local"));
        Controle<QLineEdit>(f, "edtProxyPorta")->setText(QStringLiteral("3128"));
        Controle<QLineEdit>(f, "edtProxyUsuario")->setText(QStringLiteral("usuario"));
        Controle<QLineEdit>(f, "edtProxySenha")->setText(kSenhaProxy);
        PreencherSMTP(f, 465, QStringLiteral("SSL"));
        Controle<QCheckBox>(f, "chkGerarExpostos")->setChecked(true);
        Ok(view);
    });
    // When OK is refused, the lines of the alert list become the failure text and name the check
    // that stopped it.
    ASSERT_EQ(result, QDialog::Accepted) << alertas.join(QLatin1Char('\n')).toStdString();
    // Reopening makes the second dialog read the row from the file and not from anything the first
    // one left in memory.
    window->ReabrirBancoDados();
    ASSERT_TRUE(window->TrimestreAberto());

    Opcoes([&](TOpcaoView &view) {
        QWidget &f = view;
        EXPECT_TRUE(Controle<QCheckBox>(f, "chkSubtrairTotal")->isChecked());
        EXPECT_EQ(Controle<QLineEdit>(f, "edtPastaXml")->text(), pasta);
        EXPECT_TRUE(Controle<QCheckBox>(f, "chkSemValidar")->isChecked());
        EXPECT_EQ(Controle<QSpinBox>(f, "spnLimiteVariacao")->value(), 80);
        EXPECT_TRUE(Controle<QCheckBox>(f, "chkProxy")->isChecked());
        EXPECT_EQ(Controle<QLineEdit>(f, "edtProxyServidor")->text(), QStringLiteral("proxy.local"));
        EXPECT_EQ(Controle<QLineEdit>(f, "edtProxyPorta")->text(), QStringLiteral("3128"));
        // The password comes back whole into the field, while the echo mode keeps it masked on the
        // screen.
        EXPECT_EQ(Controle<QLineEdit>(f, "edtProxySenha")->text(), kSenhaProxy);
        EXPECT_EQ(Controle<QLineEdit>(f, "edtProxySenha")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Controle<QLineEdit>(f, "edtSMTPSenha")->text(), kSenhaSMTP);
        EXPECT_EQ(Controle<QLineEdit>(f, "edtSMTPSenha")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Controle<QComboBox>(f, "cbxTipoConexao")->currentText(), QStringLiteral("SSL"));
        EXPECT_EQ(Controle<QLineEdit>(f, "edtSMTPEmail")->text(), QStringLiteral("sip@operadora.com.br"));
        EXPECT_TRUE(Controle<QCheckBox>(f, "chkGerarExpostos")->isChecked());
        // Loading a row with mail switched on must enable the fields as well, not just a click on
        // the box.
        EXPECT_TRUE(Controle<QLineEdit>(f, "edtSMTPServidor")->isEnabled());
        view.reject();
    });
    // Reads the row without the dialog, the way other code gets at it. GetSubtrairTotal is asked
    // for the registration open in the session, the other two take no key.
    const TOpcaoDAL dal;
    EXPECT_TRUE(dal.GetGerarExpostos());
    EXPECT_TRUE(dal.GetSubtrairTotal(TSessao::Instance().Chave()));
    EXPECT_EQ(dal.GetLimiteVariacaoResumo(), 80) << "the overview's threshold";
}

// Saves both passwords, closes the program's hold on the data file, runs the command line on it
// and then searches its output and the files under the home folder for the plain text.
TEST_F(OpcaoViewTest, PasswordsNeverAppearInClearInAnyFileOrOutput)
{
    ASSERT_EQ(Opcoes([&](TOpcaoView &view) {
                  QWidget &f = view;
                  Controle<QCheckBox>(f, "chkProxy")->setChecked(true);
                  Controle<QLineEdit>(f, "edtProxyServidor")->setText(QStringLiteral("proxy.local"));
                  Controle<QLineEdit>(f, "edtProxyPorta")->setText(QStringLiteral("3128"));
                  Controle<QLineEdit>(f, "edtProxySenha")->setText(kSenhaProxy);
                  PreencherSMTP(f, 465, QStringLiteral("TLS"));
                  Ok(view);
              }),
              QDialog::Accepted);
    // The name is taken while the session is still open. The window and the connection then go
    // away, so that another process can open the file and the bytes read below are what was really
    // written.
    const QString banco = TSessao::Instance().NomeBancoDados();
    window.reset();
    TZNDBConnection::GetInstance().GetConnection()->Disconnect();

    const CliRun run = RunVela(home, {QStringLiteral("--banco"), banco, QStringLiteral("opcoes")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The mask proves that the listing did reach a password. Without it, the absence of the plain
    // text further down would say nothing.
    EXPECT_TRUE(run.out.contains(QStringLiteral("********"))) << run.out.toStdString();
    QStringList arquivos;
    // Takes in hidden files and subfolders, so a log, a backup or a key file left anywhere under
    // the home folder is searched too.
    QDirIterator it(home.Path(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << it.next();
    // Guards the loop below: if the walk had missed the data file, the search would pass without
    // having looked at it.
    ASSERT_TRUE(arquivos.contains(banco));
    for (const QString &senha : QStringList{kSenhaProxy, kSenhaSMTP}) {
        EXPECT_FALSE(run.out.contains(senha) || run.err.contains(senha));
        for (const QString &arquivo : std::as_const(arquivos)) {
            const QByteArray bytes = FileBytes(arquivo);
            EXPECT_FALSE(bytes.contains(senha.toUtf8())) << arquivo.toStdString();
            // The same text as two bytes per character in the machine's byte order, as QString
            // holds it in memory. The 18 characters of kSenhaProxy give 36 bytes. The UTF-8 search
            // above would miss this form because of the zero bytes in between.
            const QByteArray utf16(reinterpret_cast<const char *>(senha.utf16()), senha.size() * 2);
            EXPECT_FALSE(bytes.contains(utf16)) << arquivo.toStdString();
        }
    }
}

// A stored password that cannot be read must be reported, yet survive saves of other options, both
// from the dialog and from the command line, until its own key is back.
TEST_F(OpcaoViewTest, APasswordFromAnotherComputerIsSaidAndKeptUntilTypedAgain)
{
    ASSERT_EQ(Opcoes([&](TOpcaoView &view) {
                  PreencherSMTP(view, 465, QStringLiteral("SSL"));
                  Ok(view);
              }),
              QDialog::Accepted);
    // This is the protected form as it stands in the column, not the typed text. The later
    // comparison asks for exactly the same stored value.
    const QString senha = ZNData::Scalar(QStringLiteral("select smtpsenha from opcao")).toString();
    // The data file now meets a key that is not the one it was saved with.
    const QString chave = TPasswordProtector().KeyFile();
    // Moved aside and not deleted, since the last step of the test puts this key back.
    ASSERT_TRUE(QFile::rename(chave, chave + QStringLiteral(".outro")));

    // The expected text comes from TOpcaoBLL, so the tool tip, the message box and the command
    // line are all held to one wording.
    const QString aviso = TOpcaoBLL::MensagemSenhaIlegivel(QStringLiteral("SMTPSenha"));
    // Drops the messages recorded so far, because the comparison below expects exactly one.
    TZNDialogSeam::ClearRecords();
    ASSERT_EQ(Opcoes([&](TOpcaoView &view) {
                  // Gives events queued while the dialog opened their turn before its fields are
                  // looked at.
                  QCoreApplication::processEvents();
                  QWidget &f = view;
                  const auto *campo = Controle<QLineEdit>(f, "edtSMTPSenha");
                  EXPECT_TRUE(campo->text().isEmpty());
                  EXPECT_FALSE(campo->placeholderText().isEmpty());
                  EXPECT_EQ(campo->toolTip(), aviso);
                  // Changing another mail setting makes the save write something real to the row,
                  // so the unchanged password is not just the effect of a save that did nothing.
                  Controle<QLineEdit>(f, "edtSMTPNome")->setText(QStringLiteral("Outro Nome"));
                  view.MostrarPagina(QStringLiteral("Servidor SMTP"));
                  SaveScreen(&view, QStringLiteral("TOpcaoView_SenhaIlegivel"));
                  // With mail on, an empty password normally stops OK, as
                  // OkListsEveryFailedCheckAndStaysOpen shows. Here it must pass, because the
                  // empty field stands for a stored password that could not be read.
                  Ok(view);
              }),
              QDialog::Accepted);
    QStringList textos;
    for (const TMessageRecord &message : TZNDialogSeam::Messages())
        textos << message.text;
    // One message in total: the user is told once, and not again when OK is clicked.
    EXPECT_EQ(textos, QStringList{aviso});
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select smtpsenha from opcao")).toString(), senha);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select smtpnome from opcao")).toString(), QStringLiteral("Outro Nome"));

    // The command line says the same and keeps it too.
    const QString banco = TSessao::Instance().NomeBancoDados();
    window.reset();
    TZNDBConnection::GetInstance().GetConnection()->Disconnect();
    const CliRun lista = RunVela(home, {QStringLiteral("--banco"), banco, QStringLiteral("opcoes")});
    // The unreadable password is a warning, not a failure: it goes to the error output while the
    // exit status stays 0 and the list is still printed.
    EXPECT_EQ(lista.status, 0) << lista.err.toStdString();
    EXPECT_TRUE(lista.err.contains(aviso)) << lista.err.toStdString();
    // The name, one or more blanks, an equals sign and eight stars: the password is listed as set
    // although it cannot be read.
    EXPECT_TRUE(lista.out.contains(QRegularExpression(QStringLiteral("SMTPSenha +\\= \\*{8}"))))
        << lista.out.toStdString();
    // Saves another option while the password is unreadable. The run after the key is back shows
    // no warning, so this save did not spoil the stored value.
    const CliRun tema = RunVela(home, {QStringLiteral("--banco"), banco, QStringLiteral("opcoes"),
                                       QStringLiteral("Tema"), QStringLiteral("Coffee")});
    EXPECT_EQ(tema.status, 0) << tema.err.toStdString();

    // Back on the computer of its key, the password reads as it was typed.
    QFile::remove(chave);
    // QFile::rename does not overwrite, so a key file made in the meantime has to be removed
    // first. The result of that removal is not checked, as there may be none.
    ASSERT_TRUE(QFile::rename(chave + QStringLiteral(".outro"), chave));
    const CliRun volta = RunVela(home, {QStringLiteral("--banco"), banco, QStringLiteral("opcoes")});
    EXPECT_FALSE(volta.err.contains(aviso)) << volta.err.toStdString();
}

// Each case makes one kind of mistake, clicks OK and compares the full list of alerts, order
// included.
TEST_F(OpcaoViewTest, OkListsEveryFailedCheckAndStaysOpen)
{
    // `what` names the case in a failure, `fill` makes the mistake on a freshly opened dialog, and
    // `expected` holds the alert lines in the order of the checks.
    struct Case {
        const char *what;
        std::function<void(QWidget &)> fill;
        QStringList expected;
    };
    const QString faltando = home.Path(QStringLiteral("nao-existe"));
    // The expected order is that of the checks, not of the fields: for mail, the missing password
    // comes before the missing user.
    const Case cases[] = {
        {"proxy without server and port", [](QWidget &f) { Controle<QCheckBox>(f, "chkProxy")->setChecked(true); },
         Textos({"O servidor Proxy não foi informado.", "A porta do servidor Proxy não foi informada."})},
        {"mail without anything", [](QWidget &f) { Controle<QCheckBox>(f, "chkSMTP")->setChecked(true); },
         Textos({"O servidor SMTP não foi informado.", "A Porta SMTP não foi informada.",
                 "A Senha do SMTP não foi informada.", "O usuário SMTP não foi informado."})},
        {"folders that do not exist",
         [&](QWidget &f) {
             Controle<QLineEdit>(f, "edtDiops")->setText(faltando + QStringLiteral(".diopsd"));
             Controle<QLineEdit>(f, "edtPastaXml")->setText(faltando);
         },
         // The grid shows each message's line break as a new line.
         {QStringLiteral("A pasta informada não existe\nInformado: ") + faltando + QStringLiteral(".diopsd"),
          QStringLiteral("A pasta informada para o armazenamento do XML gerado não existe\nInformado: ") + faltando}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Opcoes only appends, so the lines of the previous case have to go.
        alertas.clear();
        bool aberto = false;
        const int result = Opcoes([&](TOpcaoView &view) {
            c.fill(view);
            Ok(view);
            // Must be read before reject(), which hides the dialog and sets its result to Rejected
            // whatever OK did. The result alone could not tell a refused OK from an accepted one.
            aberto = view.isVisible();
            view.reject();
        });
        EXPECT_TRUE(aberto);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(alertas, c.expected);
    }
    // The proxy box was ticked in the first case, so this shows that a refused OK stores nothing
    // of it.
    EXPECT_FALSE(TOpcaoDAL().Get()->UtilizarProxy);
}

// Saves full mail settings first, then unticks the box in a second dialog, so that the empty
// columns come from the unticking and not from a row that never had them.
TEST_F(OpcaoViewTest, UncheckingMailClearsTheSevenMailColumns)
{
    ASSERT_EQ(Opcoes([&](TOpcaoView &view) {
                  PreencherSMTP(view, 465, QStringLiteral("SSL"));
                  Ok(view);
              }),
              QDialog::Accepted);
    ASSERT_EQ(TOpcaoDAL().Get()->SMTPServidor, QStringLiteral("127.0.0.1"));
    ASSERT_EQ(Opcoes([&](TOpcaoView &view) {
                  QWidget &f = view;
                  Controle<QCheckBox>(f, "chkSMTP")->setChecked(false);
                  // The fields empty and lock as soon as the box is unticked, before OK stores
                  // anything.
                  EXPECT_TRUE(Controle<QLineEdit>(f, "edtSMTPServidor")->text().isEmpty());
                  EXPECT_FALSE(Controle<QLineEdit>(f, "edtSMTPSenha")->isEnabled());
                  EXPECT_FALSE(Controle<QPushButton>(f, "btnTestarSMTP")->isEnabled());
                  Ok(view);
              }),
              QDialog::Accepted);
    const TOpcaoModel opcao = *TOpcaoDAL().Get();
    EXPECT_FALSE(opcao.HabilitarSMTP);
    // The joined text is empty only if all six text columns are. The port, the seventh, is a
    // number and must have no value at all, not 0.
    EXPECT_EQ(QStringList({opcao.SMTPServidor, opcao.SMTPUsuario, opcao.SMTPSenha, opcao.SMTPTipoConexao,
                           opcao.SMTPNome, opcao.SMTPEmail})
                  .join(QString()),
              QString());
    EXPECT_FALSE(opcao.SMTPPorta.has_value());
}

// The current theme belongs to the whole process, so the test sets a known one first and puts it
// back at the end for whatever runs next.
TEST_F(OpcaoViewTest, ThemeAppliesAtOnceCancelPutsThePreviousBackOkStoresIt)
{
    ZNThemes::Apply(QStringLiteral("Office2010blue"));
    auto escolher = [](TOpcaoView &view, const QString &descricao) {
        view.MostrarPagina(QStringLiteral("Tema Visual"));
        QListWidget *temas = Controle<QListWidget>(view, "lstTemas");
        const QList<QListWidgetItem *> found = temas->findItems(descricao, Qt::MatchExactly);
        // A failed ASSERT leaves just this lambda. That keeps first() off an empty list, but the
        // script that called it goes on.
        ASSERT_EQ(found.size(), 1);
        temas->setCurrentItem(found.first());
        // Selecting an item from code does not emit itemClicked, so the click the user would make
        // is sent by hand.
        emit temas->itemClicked(found.first());
    };
    Opcoes([&](TOpcaoView &view) {
        escolher(view, QStringLiteral("Preto"));
        // Checked while the dialog is still open: the theme changes on the click, before any OK.
        // The list shows the caption "Preto", while ZNThemes knows the theme by its own name.
        EXPECT_EQ(ZNThemes::Current(), QStringLiteral("Office2010Black"));
        SaveScreen(&view, QStringLiteral("TOpcaoView_Tema"));
        view.reject();
    });
    EXPECT_EQ(ZNThemes::Current(), QStringLiteral("Office2010blue"));
    // Cancelling stored nothing, so the column is still empty and not filled with the theme that
    // was put back.
    EXPECT_TRUE(TOpcaoDAL().Get()->Tema.isEmpty());

    ASSERT_EQ(Opcoes([&](TOpcaoView &view) {
                  escolher(view, QStringLiteral("Verde"));
                  Ok(view);
              }),
              QDialog::Accepted);
    EXPECT_EQ(ZNThemes::Current(), QStringLiteral("Office2007Green"));
    EXPECT_EQ(TOpcaoDAL().Get()->Tema, QStringLiteral("Office2007Green"));
    ZNThemes::Apply(QStringLiteral("Office2010blue"));
}

TEST_F(OpcaoViewTest, MailTestNeedsEverySettingAndAnEncryptedConnection)
{
    Opcoes([&](TOpcaoView &view) {
        Controle<QCheckBox>(view, "chkSMTP")->setChecked(true);
        Controle<QPushButton>(view, "btnTestarSMTP")->click();
        view.reject();
    });
    // The connection type is asked for here although OK does not ask for it, while the sender's
    // name and address are not required.
    EXPECT_EQ(alertas, (Textos({"Informe o servidor", "Informe a porta", "Informe o usuário", "Informe a senha",
                                "Informe o tipo de conexão"})));
    // No message box, neither success nor failure, appears when settings are missing: the alert
    // list is the whole answer.
    EXPECT_TRUE(Mensagens().isEmpty());
}

// Clicks the test button twice in one dialog, first with the server's own port and then with a
// wrong one, and compares both messages with what the server received.
TEST_F(OpcaoViewTest, MailTestSendsToTheSupportMailboxAndReportsAWrongPort)
{
    ServidorSmtp servidor(home.Path(QStringLiteral("smtp")));
    ASSERT_TRUE(servidor.Pronto()) << servidor.Erro().toStdString();
    // The mailbox is an application-wide variable, so it is set before the click that reads it and
    // emptied again after the dialog closes.
    TZNApplication::GetInstance().SetVar(QStringLiteral("email_suporte"), QStringLiteral("suporte@teste.local"));
    Opcoes([&](TOpcaoView &view) {
        PreencherSMTP(view, servidor.Porta(), QStringLiteral("SSL"));
        Controle<QPushButton>(view, "btnTestarSMTP")->click();
        // The wrong port: nobody listens there.
        Controle<QLineEdit>(view, "edtSMTPPorta")->setText(QString::number(servidor.Porta() == 1 ? 2 : 1));
        // With the server on port 40123, say, the field now holds 1. Port 2 is used only if the
        // server itself were on 1.
        Controle<QPushButton>(view, "btnTestarSMTP")->click();
        view.reject();
    });
    TZNApplication::GetInstance().SetVar(QStringLiteral("email_suporte"), QString());
    // The checks below take messages 0 and 1, so the test stops here unless both clicks produced
    // exactly one each.
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 2);
    const TMessageRecord &sucesso = TZNDialogSeam::Messages().at(0);
    EXPECT_EQ(sucesso.text, QStringLiteral("Parabéns! Todos os testes foram concluídos com êxito."));
    EXPECT_EQ(sucesso.caption, QStringLiteral("Testar configurações da conta"));
    const TMessageRecord &falha = TZNDialogSeam::Messages().at(1);
    EXPECT_EQ(falha.caption, QStringLiteral("Erro no teste do SMTP"));
    // Only the fixed first line is compared, since the detail after it depends on the system's own
    // error text.
    EXPECT_TRUE(falha.text.startsWith(QStringLiteral("Erro no teste do SMTP+\r\n"))) << falha.text.toStdString();
    EXPECT_FALSE(falha.text.contains(kSenhaSMTP));

    const QByteArrayList recebidas = servidor.Mensagens();
    // One mail for two clicks: the attempt on the wrong port delivered nothing.
    ASSERT_EQ(recebidas.size(), 1);
    const QByteArray &mensagem = recebidas.first();
    EXPECT_TRUE(mensagem.contains("suporte@teste.local")) << mensagem.constData();
    EXPECT_TRUE(mensagem.contains("sip@operadora.com.br"));
    EXPECT_EQ(ServidorSmtp::Assunto(mensagem),
              QStringLiteral("Teste de envio de Email ") + TZNApplication::GetInstance().ProductName());
    EXPECT_FALSE(mensagem.contains(kSenhaSMTP.toUtf8()));
    // Nothing was saved: the test uses the settings as they stand on the page.
    EXPECT_FALSE(TOpcaoDAL().Get()->HabilitarSMTP);
}

}  // namespace
