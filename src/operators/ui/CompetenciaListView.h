#pragma once
// The operator view, docked under "Operadora e Trimestre": the open registration's
// identity, and "Editar" to correct it in the editor.
#include "framework/ui/ZNForms.h"

class QAction;
class QStandardItemModel;
class QTableView;

namespace vela {

class TCompetenciaListView : public TZNfrmForm {
    Q_OBJECT
public:
    explicit TCompetenciaListView(QWidget *parent = nullptr);

    // Reads the open registration again.
    void Atualizar();
    // "Editar": the editor on the open registration; refreshes on OK. Returns its result.
    int Editar();

    QTableView *Grid() const { return cxGridOperadoraView; }
    QAction *AcaoEditar() const { return alEditar; }

signals:
    // The registration was changed in the editor.
    void Alterado();

private:
    QTableView *cxGridOperadoraView;
    QStandardItemModel *FModel;
    QAction *alEditar;
};

}  // namespace vela
