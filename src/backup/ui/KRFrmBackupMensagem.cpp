/*
 * Shows the finished backup and offers two actions on it: opening its folder and mailing it to
 * support. The constructor fills the fields and decides once, by the file's size, whether mailing
 * is offered. Opening goes through a replaceable handler shared by all windows of this class;
 * mailing first checks the mail settings, then builds the message, and an exception in either step
 * ends before the mail window.
 */
#include "backup/ui/KRFrmBackupMensagem.h"

#include "backup/BackupAssistente.h"
#include "framework/Errors.h"
#include "framework/ui/AbrirNoSistema.h"
#include "framework/ui/ZNWindows.h"
#include "mail/SmtpClient.h"
#include "reports/ZNReportLib.h"
#include "reports/ui/FrmEnviarEmail.h"
#include "ui_KRFrmBackupMensagem.h"

#include <QDate>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>

namespace vela {

namespace {

// Returning a reference to the function's static lets SetAbrirLocal write the same object that
// AbrirLocalArquivo reads. It starts empty, which selects AbrirNoSistema, and a handler once set
// stays for the rest of the process until replaced.
TKRFrmBackupMensagem::AbrirLocal &Abridor()
{
    static TKRFrmBackupMensagem::AbrirLocal handler;
    return handler;
}

}  // namespace

void TKRFrmBackupMensagem::SetAbrirLocal(AbrirLocal handler) { Abridor() = std::move(handler); }

TKRFrmBackupMensagem::TKRFrmBackupMensagem(QString dataFile, QString backup, TOperadoraBackup operadora,
                                           QWidget *parent)
    : TZNfrmDialogWH(parent),
      FUi(std::make_unique<Ui::KRFrmBackupMensagem>()),
      FBackup(std::move(backup)),
      FOperadora(std::move(operadora))
{
    setObjectName(QStringLiteral("TKRFrmBackupMensagem"));
    setWindowTitle(QStringLiteral("Backup Concluído"));
    FUi->setupUi(Body());
    SetHeader({QStringLiteral("<b>O Arquivo de backup foi gerado com sucesso</b>")});
    SetHeaderPicture(StandardPicture(QStyle::SP_DialogApplyButton, 32));
    ButtonOK()->setText(QStringLiteral("OK"));
    ButtonCancelar()->hide();
    // The parameter backup was moved into FBackup above and no longer holds the path, so the code
    // from here on reads the member.
    FUi->edtOrigem->setText(BackupAssistente::DescricaoArquivo(dataFile));
    FUi->edtBackup->setText(BackupAssistente::DescricaoArquivo(FBackup));
    // Button and label follow opposite sides of one test, so a disabled button comes with the
    // label visible.
    const bool podeEnviar = BackupAssistente::PodeEnviarSuporte(QFileInfo(FBackup).size());
    FUi->btnEnviarSuporte->setEnabled(podeEnviar);
    FUi->lblAvisoAnexo->setVisible(!podeEnviar);
    connect(FUi->btnAbrirLocal, &QPushButton::clicked, this, &TKRFrmBackupMensagem::AbrirLocalArquivo);
    connect(FUi->btnEnviarSuporte, &QPushButton::clicked, this, &TKRFrmBackupMensagem::EnviarSuporte);
    resize(560, 300);
    ButtonOK()->setFocus();
}

TKRFrmBackupMensagem::~TKRFrmBackupMensagem() = default;

void TKRFrmBackupMensagem::AbrirLocalArquivo()
{
    // The desktop's file manager opens the backup's folder; there is no portable way to ask
    // it to select the file as well.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(FBackup).absolutePath());
    if (Abridor()) {
        Abridor()(url);
        return;
    }
    AbrirNoSistema(url);
}

void TKRFrmBackupMensagem::EnviarSuporte()
{
    const std::shared_ptr<TSmtpClient> client = TKRLib::ConfigurarSMTP();
    try {
        TZNReportLib::CheckMailClient(client.get());
    } catch (const std::exception &error) {
        ZNWindows::Warning(ErrorMessage(error), TKRLib::kCaptionSMTPNaoConfigurado, this);
        return;
    }
    TMailMessage message;
    try {
        message = BackupSuporte::Mensagem(FBackup, FOperadora, QDate::currentDate());
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    TFrmEnviarEmail mail(message, client, this);
    ZNWindows::ExecModal(mail);
}

}  // namespace vela
