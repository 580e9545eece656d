#pragma once
// The look-up window: the rows of a statement in a grid, searched with the locate dialog
// and filtered by a condition on a field; confirming returns one field of the chosen row.
#include "framework/ColunaLista.h"
#include "framework/FiltroGrade.h"
#include "framework/ui/ZNForms.h"

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace Ui {
class FrmPesquisa;
}

namespace vela {

struct TPesquisaInfo;
class TFiltroGradeModel;

class TfrmPesquisa : public TZNfrmDialog {
    Q_OBJECT
public:
    // `colunas`: labels, widths and masks of the statement's fields (matched by name).
    TfrmPesquisa(const QString &titulo, const QString &sql, const QString &campoRetorno, const QString &campoPesquisa,
                 const std::vector<TColunaLista> &colunas, QWidget *parent = nullptr);
    ~TfrmPesquisa() override;

    // Opens the statement, shows the window ("Pesquisar - " + title) and returns the
    // returned field of the chosen row; empty when the user closes it.
    static QString Pesquisa(const TPesquisaInfo &info, QWidget *parent = nullptr);
    // The window of a search, not yet shown.
    static std::unique_ptr<TfrmPesquisa> Criar(const TPesquisaInfo &info, QWidget *parent = nullptr);

    QString Valor() const;
    QTableView *Grid() const;
    QLabel *Status() const;
    // "Localizar": the locate dialog on the default search field, with an initial text.
    void Localizar(const QString &textoInicial = QString());
    // Rows whose field contains the text, ignoring case; an empty text shows all.
    void Filtrar(const QString &campo, const QString &texto);
    // Rows meeting the condition; none: every row.
    void Filtrar(const std::optional<TCondicaoFiltro> &condicao);
    // "Filtrar": the filter dialog (field, operator, value) over the rows shown.
    void AbrirFiltro();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Carregar(const QString &sql);
    // Labels, widths and masks of the columns; returns the width they take.
    int MostrarColunas(const std::vector<TColunaLista> &colunas);
    int Coluna(const QString &campo) const;
    void AtualizarStatus();

    // The grid and the row count, laid out in FrmPesquisa.ui.
    std::unique_ptr<Ui::FrmPesquisa> FUi;
    QString FCampoRetorno;
    QString FCampoPesquisa;
    QStandardItemModel *FModel;
    TFiltroGradeModel *FFiltro;
};

}  // namespace vela
