/*
 * Runs a long copy from the wizard's finishing button and closes the window only if it succeeds. A
 * derived class must call Preparar first, because Arquivo and accept use the controls stored
 * there; its Verificar then guards the file page and its Executar does the work. FExecutando ties
 * accept and reject together while the copy runs.
 */
#include "backup/ui/KRFrmBackupAssistente.h"

#include "framework/ui/ZNFrmProgress.h"
#include "framework/ui/ZNWindows.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vela {

TKRFrmBackupAssistente::TKRFrmBackupAssistente(QWidget *parent) : QWizard(parent)
{
    setButtonText(QWizard::BackButton, QStringLiteral("< &Voltar"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Avançar >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Concluir"));
    setButtonText(QWizard::CancelButton, QStringLiteral("&Cancelar"));
}

void TKRFrmBackupAssistente::Preparar(QLineEdit *arquivo, QToolButton *procurar, QWidget *painelProgresso)
{
    FArquivo = arquivo;
    FPainel = painelProgresso;
    connect(procurar, &QToolButton::clicked, this, [this] { Procurar(); });
}

QString TKRFrmBackupAssistente::Arquivo() const { return FArquivo->text().trimmed(); }

void TKRFrmBackupAssistente::SetArquivo(const QString &path) { FArquivo->setText(path); }

bool TKRFrmBackupAssistente::validateCurrentPage()
{
    if (currentId() == kArquivo) {
        if (const auto aviso = Verificar(Arquivo())) {
            ZNWindows::Warning(aviso->FTexto, aviso->FTitulo, this);
            return false;
        }
    }
    return QWizard::validateCurrentPage();
}

void TKRFrmBackupAssistente::accept()
{
    // Events are still handled during the copy, so accept can be entered again; the second call
    // must not start another copy.
    if (FExecutando)
        return;
    FExecutando = true;
    for (const auto which : {QWizard::BackButton, QWizard::FinishButton, QWizard::CancelButton})
        button(which)->setEnabled(false);
    FProgresso = new TZNFrmProgress(FPainel);
    FProgresso->Embutir(FPainel);
    FProgresso->SetCaption(windowTitle());
    FProgresso->SetText(QStringLiteral("Aguarde..."));
    FProgresso->SetProgressInformation();
    FProgresso->show();
    FProgresso->ButtonCancelar()->setFocus();
    const bool sucesso = Executar(*FProgresso);
    FProgresso->Finish();
    // Deletion waits for the event loop, as events for the panel may still be queued.
    FProgresso->deleteLater();
    FProgresso = nullptr;
    for (const auto which : {QWizard::BackButton, QWizard::FinishButton, QWizard::CancelButton})
        button(which)->setEnabled(true);
    FExecutando = false;
    // Emitted with the buttons enabled and FExecutando cleared, so a listener finds the wizard
    // idle and, after a failure, ready for another try.
    emit ExecucaoTerminada(sucesso);
    if (!sucesso)
        return;
    QWizard::accept();
    Concluido();
}

void TKRFrmBackupAssistente::reject()
{
    // While the copy runs, the progress panel's Cancelar is the way out.
    if (!FExecutando)
        QWizard::reject();
}

}  // namespace vela
