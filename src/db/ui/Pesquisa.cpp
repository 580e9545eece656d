// The look-up of the central data module's searches (kept apart from the window: the
// module's column descriptions and the grid's are different types).
#include "db/dmdb.h"
#include "db/ui/FrmPesquisa.h"
#include "framework/ui/ZNWindows.h"

namespace vela {

std::unique_ptr<TfrmPesquisa> TfrmPesquisa::Criar(const TPesquisaInfo &info, QWidget *parent)
{
    std::vector<TColunaLista> colunas;
    for (const TZNField &field : Tdmdb::ColunasPesquisa(info.Colunas))
        colunas.push_back({field.FieldName, field.DisplayLabel, field.DisplayWidth, field.EditMask});
    return std::make_unique<TfrmPesquisa>(info.Titulo, info.SQL, info.CampoRetorno, info.CampoPesquisa, colunas,
                                          parent);
}

QString TfrmPesquisa::Pesquisa(const TPesquisaInfo &info, QWidget *parent)
{
    const std::unique_ptr<TfrmPesquisa> window = Criar(info, parent);
    if (ZNWindows::ExecModal(*window) != QDialog::Accepted)
        return QString();
    return window->Valor();
}

}  // namespace vela
