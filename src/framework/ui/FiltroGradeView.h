#pragma once
// "Filtrar" of a grid held in memory: the dialog that asks for one condition (field,
// operator, value), and the proxy model that shows only the rows meeting it.
#include "framework/FiltroGrade.h"
#include "framework/ui/ZNForms.h"

#include <QSortFilterProxyModel>
#include <memory>
#include <optional>

namespace Ui {
class FiltroGradeView;
}

namespace vela {

// The rows of the source model whose cell in the condition's column meets it.
class TFiltroGradeModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // No condition: every row.
    void SetCondicao(const std::optional<TCondicaoFiltro> &condicao, int column);
    const std::optional<TCondicaoFiltro> &Condicao() const { return FCondicao; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::optional<TCondicaoFiltro> FCondicao;
    int FColumn = -1;
};

// One field the filter can use: its name and the label the grid shows.
struct TCampoFiltro {
    QString campo;
    QString rotulo;
};

class TFiltroGradeView : public TZNfrmDialog {
    Q_OBJECT
public:
    TFiltroGradeView(const QList<TCampoFiltro> &campos, const std::optional<TCondicaoFiltro> &atual,
                     QWidget *parent = nullptr);
    ~TFiltroGradeView() override;

    // The condition chosen; none after "Limpar".
    std::optional<TCondicaoFiltro> Condicao() const;
    void SetCondicao(const TCondicaoFiltro &condicao);
    QPushButton *ButtonLimpar() const { return FLimpar; }

private:
    void AtualizarValor();

    std::unique_ptr<Ui::FiltroGradeView> FUi;
    QPushButton *FLimpar;
    bool FLimpo = false;
};

}  // namespace vela
