#include "framework/ui/PerguntaCancelamento.h"

#include "framework/SinalCancelamento.h"
#include "framework/ui/ZNWindows.h"

namespace vela {

TPerguntaCancelamento::~TPerguntaCancelamento()
{
    // The signal may be gone before this object; the task's own end releases it.
    if (FAberta && FCaixa)
        FCaixa->done(QMessageBox::No);
}

bool TPerguntaCancelamento::Perguntar(const QString &texto, const QString &titulo, QWidget *parent)
{
    if (FAberta)
        return false;
    FAberta = true;
    FEncerrada = false;
    if (FSinal)
        FSinal->Pausar();
    // The box waits in an event loop of its own, in which the task's end may close it and
    // free this object (and its window).
    const QPointer<TPerguntaCancelamento> vivo(this);
    const QMessageBox::StandardButton resposta =
        ZNWindows::Show({TMessageKind::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                        parent, [this](QMessageBox &caixa) { FCaixa = &caixa; });
    if (!vivo)
        return false;
    FAberta = false;
    FCaixa = nullptr;
    if (FEncerrada)
        return false;
    if (resposta == QMessageBox::Yes) {
        if (FSinal)
            FSinal->Cancelar();
        return true;
    }
    if (FSinal)
        FSinal->Retomar();
    return false;
}

void TPerguntaCancelamento::Encerrar()
{
    if (FAberta) {
        FEncerrada = true;
        if (FCaixa)
            FCaixa->done(QMessageBox::No);
    }
    // A task still held goes on (to its end or its own stop).
    if (FSinal)
        FSinal->Retomar();
    FSinal = nullptr;
}

}  // namespace vela
