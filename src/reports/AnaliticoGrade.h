#pragma once
// The analytic movement grid without the window: the rows of the open quarter loaded once,
// sorted by a header click (then by item description) and filtered in memory, and the rows
// it shows handed to the report in the order shown.
#include "reports/ReportDefinition.h"
#include "reports/ReportTable.h"

#include <optional>
#include <vector>

namespace vela {

struct TAnaliticoColuna {
    QString campo;
    QString titulo;
    TValueFormat formato;
};

class TAnaliticoGrade {
public:
    // `dados` is a table of TRptAnaliticoApontamento::ConsultaSip.
    explicit TAnaliticoGrade(TReportTable dados = TReportTable());

    // The grid's columns, left to right.
    static const std::vector<TAnaliticoColuna> &Colunas();
    static int ColunaDescricao();

    int RowCount() const { return static_cast<int>(FVisiveis.size()); }
    int TotalRows() const { return FDados.RowCount(); }
    // The text a cell shows (Brazilian formats: "###,###,##0", "###,###,###,##0.00", AAAA/TT).
    QString Texto(int row, int column) const;
    bool Numerica(int column) const;
    // The row's sequence code (a group letter prints in bold).
    QString Sequencia(int row) const;

    // A click on a column header: ascending, or descending when it was ascending; every
    // other sort is cleared; the description follows as second key.
    void ClicarColuna(int column);
    int ColunaOrdenada() const { return FColuna; }
    bool Descendente() const { return FDescendente; }
    // The field last sorted by, " desc" appended for descending; empty before any click.
    const QString &OrderBy() const { return FOrderBy; }

    // Rows whose cell (in `column`, or in any column for -1) shows the text, ignoring case.
    void Filtrar(int column, const QString &texto);
    bool Filtrado() const { return !FFiltro.isEmpty(); }
    void LimparFiltros();

    // The rows shown, in the order shown, as a table for the report.
    TReportTable Visiveis() const;

private:
    QString TextoDado(int dataRow, int column) const;
    const std::vector<int> &ChavesTexto(int column) const;
    void Ordenar();
    void AplicarFiltro();

    TReportTable FDados;
    std::vector<int> FColunasDados;  // grid column -> data column
    std::vector<int> FOrdem;         // every data row, in sort order
    std::vector<int> FVisiveis;      // the rows shown
    // Per text column, once it is sorted by: each row's rank among the column's distinct texts.
    mutable std::vector<std::optional<std::vector<int>>> FChaves;
    int FColuna = -1;
    bool FDescendente = false;
    QString FOrderBy;
    int FColunaFiltro = -1;
    QString FFiltro;
};

}  // namespace vela
