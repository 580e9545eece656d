#pragma once
// Rules of the options row: the values of a new row and the checks made before saving.
#include "db/ChaveRegistro.h"
#include "framework/AlertList.h"
#include "db/OpcaoModel.h"

namespace vela {

class TOpcaoBLL {
public:
    // A new row: the registration `chave`, the program's folder for the XML file and
    // every flag off.
    static void GetDefaultValues(TOpcaoModel &model, const TChaveRegistro &chave);
    // The checks of the options dialog's OK button, one error per failed check.
    static TZNAlertList Verificar(const TOpcaoModel &model);
    // What must be filled before the mail settings can be tested.
    static TZNAlertList VerificarTesteSMTP(const TOpcaoModel &model);
    // Turning mail off clears the seven mail settings.
    static void DesabilitarSMTP(TOpcaoModel &model);
    // "A senha do servidor SMTP foi gravada por outro usuário ou computador; informe-a
    // novamente." for a password property (SMTPSenha, ProxySenha, Senha_ANS).
    static QString MensagemSenhaIlegivel(const QString &property);
    // That message for each password of the row that could not be opened here.
    static QStringList AvisosSenhas(const TOpcaoModel &model);
};

}  // namespace vela
