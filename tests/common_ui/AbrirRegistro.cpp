#include "common_ui/AbrirRegistro.h"

#include "operators/SelOperadoraCompetencia.h"

#include <QAction>

namespace vela::test {

bool AbrirRegistro(TMainView &window, const QString &registro, const QString &trimestre)
{
    TMainView::SetSelecaoHandler([registro, trimestre](QWidget *) {
        TSelOperadoraCompetencia().Selecionar({registro, QString(), trimestre, QString()});
        return TResultadoSelecao{true, false};
    });
    window.Action(QStringLiteral("acSelecionarPeriodo"))->trigger();
    return window.TrimestreAberto();
}

}  // namespace vela::test
