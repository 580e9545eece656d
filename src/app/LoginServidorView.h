#pragma once
// Asks for the Firebird user and password of a data file on a server, when none is stored:
// each analyst has a login of their own on the server. The password may be kept in the
// settings file (protected), as `vela banco senha` keeps it.
#include "db/CredencialServidor.h"
#include "framework/ui/ZNForms.h"

class QCheckBox;
class QLineEdit;

namespace vela {

class TLoginServidorView : public TZNfrmDialog {
    Q_OBJECT
public:
    // `usuario`: the one to propose (the stored one, or SYSDBA).
    TLoginServidorView(const QString &caminho, const QString &usuario, QWidget *parent = nullptr);

    TCredencialServidor Credencial() const;
    bool Guardar() const;

    QLineEdit *EditUsuario() const { return FUsuario; }
    QLineEdit *EditSenha() const { return FSenha; }
    QCheckBox *CheckGuardar() const { return FGuardar; }

    void accept() override;

private:
    QLineEdit *FUsuario;
    QLineEdit *FSenha;
    QCheckBox *FGuardar;
};

}  // namespace vela
