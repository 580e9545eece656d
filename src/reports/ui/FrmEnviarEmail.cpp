/*
 * Lets the user complete a mail and sends it without freezing the window. The constructor fills
 * the fields from the message, Mensagem reads them back over a copy of it, and accept validates
 * that copy before passing it to Enviar. Enviar runs the transfer on a worker thread while a
 * nested event loop keeps the window painting. During that time FEnviando makes accept and reject
 * do nothing, so the dialog outlives the transfer.
 */
#include "reports/ui/FrmEnviarEmail.h"

#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "mail/SmtpClient.h"
#include "reports/ZNReportLib.h"
#include "ui_FrmEnviarEmail.h"

#include <QEventLoop>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

namespace vela {

namespace {

const QString kCaption = QStringLiteral("Enviar e-mail");

// A plausibility check only: exactly one @, at least one dot after it with text on both sides, and
// no blanks, brackets, quotes or separators. A domain without a dot is refused.
bool EnderecoValido(const QString &address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s<>,;\"]+@[^@\\s<>,;\"]+\\.[^@\\s<>,;\"]+$"));
    return pattern.match(address).hasMatch();
}

}  // namespace

TFrmEnviarEmail::TFrmEnviarEmail(TMailMessage message, std::shared_ptr<TSmtpClient> client, QWidget *parent)
    : TZNfrmDialog(parent),
      FUi(std::make_unique<Ui::FrmEnviarEmail>()),
      FMessage(std::move(message)),
      FClient(std::move(client))
{
    setObjectName(QStringLiteral("TFrmEnviarEmail"));
    setWindowTitle(kCaption);
    FUi->setupUi(Body());
    ButtonOK()->setText(QStringLiteral("&Enviar"));
    FUi->lblEnviando->hide();
    const QString from = FMessage.FFrom.name.isEmpty()
                             ? FMessage.FFrom.address
                             : FMessage.FFrom.name + QStringLiteral(" <") + FMessage.FFrom.address + QLatin1Char('>');
    FUi->edtDe->setText(from);
    QStringList recipients;
    // Only the address is shown, so a recipient's display name is lost: Mensagem rebuilds the list
    // from this text with empty names.
    for (const TMailAddress &recipient : std::as_const(FMessage.FRecipients))
        recipients << recipient.address;
    FUi->edtPara->setText(recipients.join(QStringLiteral("; ")));
    FUi->edtAssunto->setText(FMessage.FSubject);
    if (FMessage.FHtmlBody)
        FUi->edtMensagem->setHtml(FMessage.FBody);
    else
        FUi->edtMensagem->setPlainText(FMessage.FBody);
    QStringList names;
    for (const TMailAttachment &attachment : std::as_const(FMessage.FAttachments))
        names << attachment.fileName;
    FUi->edtAnexo->setText(names.join(QStringLiteral("; ")));
    resize(560, 420);
    FUi->edtPara->setFocus();
}

TFrmEnviarEmail::~TFrmEnviarEmail() = default;

TMailMessage TFrmEnviarEmail::Mensagem() const
{
    // Starting from the stored message keeps what the fields cannot change: sender, attachments
    // and the HTML flag.
    TMailMessage message = FMessage;
    message.FRecipients.clear();
    const QStringList parts =
        FUi->edtPara->text().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    // "a; b, ,c" gives a, b and c: the split drops empty parts, and the trim test drops those made
    // of blanks.
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            message.FRecipients.append({QString(), part.trimmed()});
    }
    message.FSubject = FUi->edtAssunto->text();
    message.FBody = message.FHtmlBody ? FUi->edtMensagem->toHtml() : FUi->edtMensagem->toPlainText();
    return message;
}

void TFrmEnviarEmail::accept()
{
    // The nested event loop in Enviar still delivers events, so this can be called again during a
    // transfer; the guard prevents a second sending.
    if (FEnviando)
        return;
    const TMailMessage message = Mensagem();
    if (message.FRecipients.isEmpty()) {
        ZNWindows::Warning(QStringLiteral("Informe o destinatário do e-mail."), QStringLiteral("Atenção"), this);
        FUi->edtPara->setFocus();
        return;
    }
    // All addresses are checked before anything is sent; the first bad one stops the whole mail.
    for (const TMailAddress &recipient : message.FRecipients) {
        if (!EnderecoValido(recipient.address)) {
            ZNWindows::Warning(QStringLiteral("Endereço de e-mail inválido: ") + recipient.address,
                               QStringLiteral("Atenção"), this);
            FUi->edtPara->setFocus();
            return;
        }
    }
    // The dialog closes only on success; after a failure the fields keep their text for another
    // try.
    if (Enviar(message)) {
        ZNWindows::Information(QStringLiteral("E-mail enviado com sucesso."), kCaption, this);
        TZNfrmDialog::accept();
    }
}

void TFrmEnviarEmail::reject()
{
    // The transfer cannot be abandoned half-way; it ends by itself within the client's timeout.
    if (!FEnviando)
        TZNfrmDialog::reject();
}

bool TFrmEnviarEmail::Enviar(const TMailMessage &message)
{
    FEnviando = true;
    FUi->lblEnviando->show();
    Body()->setEnabled(false);
    ButtonOK()->setEnabled(false);
    ButtonCancelar()->setEnabled(false);
    QString failure;
    // The worker holds its own share of the client and its own copy of the message. A null client
    // is not tested here, because SendMail raises for it and the text lands in failure.
    const std::shared_ptr<TSmtpClient> client = FClient;
    std::unique_ptr<QThread> worker(QThread::create([&failure, client, message] {
        try {
            TZNReportLib::SendMail(message, client.get());
        } catch (const std::exception &error) {
            // An exception leaving the thread function would end the program, so it becomes text;
            // an empty text means success.
            failure = ErrorMessage(error);
        }
    }));
    QEventLoop loop;
    // Connected before the start, otherwise a quick transfer could finish unnoticed and the loop
    // would never end.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The finished signal comes slightly before the thread has really ended. Waiting makes it
    // valid to read failure, which the worker wrote by reference, and to destroy the QThread,
    // which must not be running then.
    worker->wait();
    FEnviando = false;
    FUi->lblEnviando->hide();
    Body()->setEnabled(true);
    ButtonOK()->setEnabled(true);
    ButtonCancelar()->setEnabled(true);
    if (failure.isEmpty())
        return true;
    ZNWindows::Error(QStringLiteral("Não foi possível enviar o e-mail.") + kLineBreak + failure, kCaption, this);
    return false;
}

}  // namespace vela
