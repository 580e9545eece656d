#pragma once
// "Enviar e-mail": the user completes the message handed over by the preview (recipients,
// subject, text; the report is already attached) and sends it. The transfer runs on a
// worker thread while the window waits.
#include "framework/ui/ZNForms.h"
#include "mail/MailMessage.h"

#include <memory>

namespace Ui {
class FrmEnviarEmail;
}

namespace vela {

class TSmtpClient;

class TFrmEnviarEmail : public TZNfrmDialog {
    Q_OBJECT
public:
    TFrmEnviarEmail(TMailMessage message, std::shared_ptr<TSmtpClient> client, QWidget *parent = nullptr);
    ~TFrmEnviarEmail() override;

    Ui::FrmEnviarEmail *Campos() const { return FUi.get(); }
    // The message as the fields make it.
    TMailMessage Mensagem() const;
    // "Enviar": checks the recipients, sends and closes; a failure keeps the window open.
    void accept() override;
    void reject() override;

private:
    bool Enviar(const TMailMessage &message);

    std::unique_ptr<Ui::FrmEnviarEmail> FUi;
    TMailMessage FMessage;
    std::shared_ptr<TSmtpClient> FClient;
    bool FEnviando = false;
};

}  // namespace vela
