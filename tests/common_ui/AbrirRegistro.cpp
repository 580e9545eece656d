/*
 * Installs a selection handler that picks the registration in the session, triggers the selection
 * command and reports whether the window then has a quarter open.
 */
#include "common_ui/AbrirRegistro.h"

#include "db/Sessao.h"

#include <QAction>

namespace vela::test {

bool AbrirRegistro(TMainView &window, const QString &registro, const QString &trimestre)
{
    // The handler stays installed after the return, so it holds copies of both texts.
    TMainView::SetSelecaoHandler([registro, trimestre](QWidget *) {
        TSessao::Instance().Selecionar({registro, trimestre});
        return TResultadoSelecao{true, false};
    });
    window.Action(QStringLiteral("acSelecionarPeriodo"))->trigger();
    return window.TrimestreAberto();
}

}  // namespace vela::test
