#pragma once
// The rows of the work table as the error review's grid shows them: the line's picture,
// its number, the values that passed their checks, the messages and the original line.
#include "import/ImportacaoExecucao.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

namespace vela {

class TRevisaoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        kImagem,
        kLinha,
        kTipo,
        kSegmentacao,
        kItem,
        kUF,
        kEvento,
        kBeneficiario,
        kDespesa,
        kOcorrencia,
        kErro,
        kConteudo,
        kColunas
    };

    explicit TRevisaoModel(QObject *parent = nullptr);
    void Carregar(std::vector<TLinhaRevisao> linhas);
    const TLinhaRevisao &Linha(int row) const { return FLinhas.at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The pictures of a warning (0), an error (1) and a correct line (2).
    static QIcon Figura(int imagem);

private:
    QString Texto(const TLinhaRevisao &linha, int coluna) const;

    std::vector<TLinhaRevisao> FLinhas;
};

}  // namespace vela
