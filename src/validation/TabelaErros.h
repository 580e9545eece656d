#pragma once
// The findings of a validation run, kept in the order the findings view shows them:
// errors first, then by segmentation, UF and quarter of occurrence (latest first).
#include <QString>
#include <QtGlobal>
#include <vector>

namespace vela {

// One finding. Field names follow the columns of the findings table.
struct TErroValidacao {
    int Image = 0;  // 0 error, 1 warning
    QString Erro;   // full text: context header, message and solution
    QString tipo;   // "Erro" or "Aviso"
    QString DItem;
    QString DTipo_Contratacao;
    QString DSegmentacao;
    int id_tipo_contratacao = 0;
    int id_segmentacao = 0;
    QString id_item;
    QString solucao;  // a column of the table the run leaves empty
    int id_solucao = 0;
    QString id_trimestre_ocorrencia;
    QString id_uf;
    QString CSolucao;  // the solution as the rule gave it, for the command line
};

enum class TFiltroTipo { MostrarTudo, SomenteErros, SomenteAvisos };

class TTabelaErros {
public:
    // Text columns are cut to the table's sizes; the row takes its place in the order
    // after the rows that compare equal to it.
    void Append(TErroValidacao erro);
    void Clear();
    bool IsEmpty() const { return FRows.empty(); }
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    const std::vector<TErroValidacao> &Rows() const;
    // The rows a type filter shows, in the table's order.
    std::vector<TErroValidacao> Filtrar(TFiltroTipo filtro) const;
    int QuantidadeTipo(const QString &tipo) const;

    static constexpr int kTamanhoTipo = 5;
    static constexpr int kTamanhoDItem = 120;
    static constexpr int kTamanhoDescricao = 30;
    static constexpr int kTamanhoIdItem = 30;
    static constexpr int kTamanhoTrimestre = 6;
    static constexpr int kTamanhoUF = 2;

private:
    // Rows are appended as they come and put in order when read: a large run stays linear.
    mutable std::vector<TErroValidacao> FRows;
    mutable bool FOrdenado = true;
};

}  // namespace vela
