/*
 * Builds the login form and lets it close as accepted only when user and password are both filled
 * in, so the caller can read Credencial() and Guardar() after an accepted run without checking for
 * blanks.
 */
#include "app/LoginServidorView.h"

#include "framework/ui/ZNWindows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vela {

TLoginServidorView::TLoginServidorView(const QString &caminho, const QString &usuario, QWidget *parent)
    : TZNfrmDialog(parent),
      FUsuario(new QLineEdit(usuario, Body())),
      FSenha(new QLineEdit(Body())),
      FGuardar(new QCheckBox(QStringLiteral("&Guardar a senha neste computador"), Body()))
{
    setObjectName(QStringLiteral("LoginServidorView"));
    setWindowTitle(QStringLiteral("Usuário do servidor"));
    auto *layout = new QFormLayout(Body());
    auto *explicacao = new QLabel(
        QStringLiteral("Informe o seu usuário e a sua senha do servidor Firebird para abrir o arquivo de dados:"),
        Body());
    explicacao->setWordWrap(true);
    layout->addRow(explicacao);
    auto *arquivo = new QLabel(caminho, Body());
    arquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addRow(QStringLiteral("Arquivo:"), arquivo);
    FUsuario->setObjectName(QStringLiteral("EditUsuario"));
    // QLineEdit cuts text over the new limit, so a proposed user name longer than 63 characters is
    // shortened here.
    FUsuario->setMaxLength(63);
    layout->addRow(QStringLiteral("&Usuário:"), FUsuario);
    FSenha->setObjectName(QStringLiteral("EditSenha"));
    FSenha->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("&Senha:"), FSenha);
    FGuardar->setObjectName(QStringLiteral("CheckGuardar"));
    layout->addRow(FGuardar);
    (FUsuario->text().isEmpty() ? FUsuario : FSenha)->setFocus();
    setMinimumWidth(420);
}

// Only the user name is trimmed; the password goes out as typed, since spaces may belong to it.
TCredencialServidor TLoginServidorView::Credencial() const { return {FUsuario->text().trimmed(), FSenha->text()}; }

bool TLoginServidorView::Guardar() const { return FGuardar->isChecked(); }

void TLoginServidorView::accept()
{
    // Returning without the base accept() keeps the dialog open. The name is tested trimmed, as
    // Credencial() returns it, so a name of spaces is refused here, while a password of spaces
    // passes the next test.
    if (FUsuario->text().trimmed().isEmpty()) {
        ZNWindows::Warning(QStringLiteral("Informe o usuário do servidor."), QString(), this);
        FUsuario->setFocus();
        return;
    }
    if (FSenha->text().isEmpty()) {
        ZNWindows::Warning(QStringLiteral("Informe a senha do usuário do servidor."), QString(), this);
        FSenha->setFocus();
        return;
    }
    TZNfrmDialog::accept();
}

}  // namespace vela
