#pragma once
// The findings of a validation run as the findings view's grid shows them: a picture for the
// type, contract type, segmentation, quarter of occurrence, UF, item label and XML item code,
// under the type filter chosen.
#include "validation/TabelaErros.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

namespace vela {

class TModeloErrosValidacao : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Imagem, Contratacao, Segmentacao, Trimestre, UF, Item, ItemXml, Colunas };

    explicit TModeloErrosValidacao(const TTabelaErros &tabela, QObject *parent = nullptr);

    // Reads the table again under the filter (after a run, or when the filter changes).
    void Filtrar(TFiltroTipo filtro);
    TFiltroTipo Filtro() const { return FFiltro; }
    // The finding of a grid row; null outside the rows.
    const TErroValidacao *Achado(int row) const;
    const std::vector<TErroValidacao> &Achados() const { return FLinhas; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TTabelaErros &FTabela;
    TFiltroTipo FFiltro = TFiltroTipo::MostrarTudo;
    std::vector<TErroValidacao> FLinhas;
    QIcon FErro;
    QIcon FAviso;
};

}  // namespace vela
