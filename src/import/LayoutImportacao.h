#pragma once
// The layouts of the files the import takes: the columns of the delimited movement file, in
// the order the reader checks them, and the elements of a submission file that the
// conversion reads. The reader and the converter work from these tables, and the help page
// that "Exibir Layout" opens is written from them, so the page cannot tell another story.
#include <QString>
#include <vector>

namespace vela {

// What a column of the movement file carries; the reader checks each by its kind.
enum class TCampoMovimento { Tipo, Segmentacao, Item, UF, Ocorrencia, Eventos, Beneficiarios, Despesa };

struct TColunaLayout {
    TCampoMovimento campo;
    QString conteudo;  // what the column holds
    QString forma;     // how it is written
    QString coluna;    // where the work table keeps it
};

struct TElementoLayout {
    QString elemento;     // the element as the conversion recognises it
    QString significado;  // what it becomes in the movement file
    int codigo = 0;       // contract type or segmentation code, when it sets one
};

class TLayoutImportacao {
public:
    // The columns of the delimited file, in order.
    static const std::vector<TColunaLayout> &Colunas();
    static int QuantidadeColunas() { return static_cast<int>(Colunas().size()); }
    // Contract-type and segmentation elements of a submission file, with their codes.
    static const std::vector<TElementoLayout> &ElementosContratacao();
    static const std::vector<TElementoLayout> &ElementosSegmentacao();
    // The other elements the conversion reads.
    static const std::vector<TElementoLayout> &ElementosValores();

    // The help page (HTML) of the delimited file or of the submission file.
    static QString PaginaHTML(bool xml);
    // Writes the page into the program's temporary folder and returns its path.
    static QString GravarPagina(bool xml);
};

}  // namespace vela
