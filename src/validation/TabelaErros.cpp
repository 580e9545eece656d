/*
 * Stores findings as they arrive and sorts them only when they are read. Append cuts the short
 * text columns and marks the order as stale, Rows sorts and clears that mark, and Filtrar goes
 * through Rows so that its copies come out in the same order. A reference to a row from Rows is
 * good only until the next Append or Clear.
 */
#include "validation/TabelaErros.h"

#include <algorithm>

namespace vela {
namespace {

// Image ascending, segmentation ascending, UF ascending, quarter of occurrence descending.
bool VemAntes(const TErroValidacao &a, const TErroValidacao &b)
{
    if (a.Image != b.Image)
        return a.Image < b.Image;
    if (a.id_segmentacao != b.id_segmentacao)
        return a.id_segmentacao < b.id_segmentacao;
    if (a.id_uf != b.id_uf)
        return a.id_uf < b.id_uf;
    // Quarters compare as text with the year in front, so 202402 comes before 202401.
    return a.id_trimestre_ocorrencia > b.id_trimestre_ocorrencia;
}

}  // namespace

void TTabelaErros::Append(TErroValidacao erro)
{
    erro.tipo.truncate(kTamanhoTipo);
    erro.DItem.truncate(kTamanhoDItem);
    erro.DTipo_Contratacao.truncate(kTamanhoDescricao);
    erro.DSegmentacao.truncate(kTamanhoDescricao);
    erro.id_item.truncate(kTamanhoIdItem);
    erro.id_trimestre_ocorrencia.truncate(kTamanhoTrimestre);
    erro.id_uf.truncate(kTamanhoUF);
    FRows.push_back(std::move(erro));
    FOrdenado = false;
}

void TTabelaErros::Clear()
{
    FRows.clear();
    FOrdenado = true;
}

const std::vector<TErroValidacao> &TTabelaErros::Rows() const
{
    if (!FOrdenado) {
        // A stable sort keeps findings with equal keys in the order they were added. It changes
        // FRows inside a const method, so two threads must not read at once.
        std::stable_sort(FRows.begin(), FRows.end(), VemAntes);
        FOrdenado = true;
    }
    return FRows;
}

std::vector<TErroValidacao> TTabelaErros::Filtrar(TFiltroTipo filtro) const
{
    std::vector<TErroValidacao> rows;
    for (const TErroValidacao &row : Rows()) {
        if (filtro == TFiltroTipo::MostrarTudo || (filtro == TFiltroTipo::SomenteErros && row.Image == 0) ||
            (filtro == TFiltroTipo::SomenteAvisos && row.Image == 1))
            rows.push_back(row);
    }
    return rows;
}

int TTabelaErros::QuantidadeTipo(const QString &tipo) const
{
    return static_cast<int>(
        std::count_if(FRows.begin(), FRows.end(), [&tipo](const TErroValidacao &row) { return row.tipo == tipo; }));
}

}  // namespace vela
