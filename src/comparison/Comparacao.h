#pragma once
// What changed in a quarter since a file was generated: the figures of every item of every
// quadro (contract type, segmentation, quarter of occurrence, UF) in a generated file against
// the figures the generation would write now, or against a second file. Money in cents.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace vela {

// Where a generated file comes from: a send recorded in ENVIO, or a file on disk.
struct TOrigemArquivo {
    int sequencial = 0;  // ENVIO: 0 is the last file generated
    QString caminho;     // a file on disk, when not empty

    static TOrigemArquivo Envio(int sequencial = 0) { return {sequencial, QString()}; }
    static TOrigemArquivo Arquivo(const QString &caminho) { return {0, caminho}; }
    bool DoEnvio() const { return caminho.isEmpty(); }
};

// The file as its header and the send record describe it.
struct TArquivoComparado {
    QString nome;          // the path given, or the one recorded with the send
    int sequencial = 0;    // sequencialTransacao
    QString geradoEm;      // dataHoraRegistroTransacao as written
    QString hash;          // the epilogue's, checked against the content
    bool doEnvio = false;  // read from ENVIO
};

// The figures of one item on one side; a figure the item does not carry counts as zero. In a
// row of differences they are the item's own: what the file writes for it less what its
// sub-items write (beneficiaries as written), so that one changed entry is one row.
struct TFigurasComparadas {
    bool presente = false;  // the side has the item in that quadro
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    Cents despesa = 0;

    bool operator==(const TFigurasComparadas &outra) const
    {
        return eventos == outra.eventos && beneficiarios == outra.beneficiarios && despesa == outra.despesa;
    }
};

struct TLinhaComparacao {
    int tipo = 0;
    int segmentacao = 0;
    QString ocorrencia;  // AAAATT
    QString uf;
    QString item;  // id_item
    QString sequencia;
    QString descricao;
    QChar grupo;                // A to I
    TFigurasComparadas antes;   // the file
    TFigurasComparadas depois;  // now, or the second file

    qint64 DiferencaEventos() const { return depois.eventos - antes.eventos; }
    qint64 DiferencaBeneficiarios() const { return depois.beneficiarios - antes.beneficiarios; }
    Cents DiferencaDespesa() const { return depois.despesa - antes.despesa; }
    // "Só no arquivo" or "Só agora" ("Só no 1º arquivo", "Só no 2º arquivo"), or "Alterado".
    QString Situacao(bool doisArquivos) const;
};

// One item group over every quadro: the figures of its top items (beneficiaries counted
// once per contract type, segmentation, quarter of occurrence and item, not per UF).
struct TTotalGrupo {
    QChar letra;
    QString descricao;
    TFigurasComparadas antes;
    TFigurasComparadas depois;
};

struct TComparacao {
    TChaveRegistro chave;
    TArquivoComparado arquivo;
    std::optional<TArquivoComparado> com;  // two files
    std::vector<TLinhaComparacao> linhas;  // the items that differ, in quadro and sequence order
    std::vector<TTotalGrupo> grupos;       // the groups of either side, A to I
    qint64 itensAntes = 0;                 // items read on each side
    qint64 itensDepois = 0;

    bool Igual() const { return linhas.empty(); }
    // "Arquivo"/"Atual", or "1º arquivo"/"2º arquivo".
    QString RotuloAntes() const;
    QString RotuloDepois() const;
};

class IObserver;

// Which rows a window or report shows: 0 (or a null letter) is every one.
struct TFiltroComparacao {
    int tipo = 0;
    int segmentacao = 0;
    QChar grupo;

    bool Aceita(const TLinhaComparacao &linha) const
    {
        return (tipo == 0 || linha.tipo == tipo) && (segmentacao == 0 || linha.segmentacao == segmentacao) &&
               (grupo.isNull() || linha.grupo == grupo);
    }
};

// A file recorded in ENVIO.
struct TEnvioGerado {
    int sequencial = 0;
    QDateTime geradoEm;
    QString nomeArquivo;
};

namespace Comparacao {

// The files generated for the registration, the last one first (the one compared by default).
std::vector<TEnvioGerado> ArquivosGerados(const TChaveRegistro &chave);

// Compares the file `arquivo` of the registration `chave` with what the generation would
// write now, or with the file `com`. Each file is read as a stream and refused (vela::Error
// naming it) when it is not a SIP message, its hash does not match its content, or it belongs
// to another operator or quarter. Reads only: nothing is written to the data file.
TComparacao Comparar(const TChaveRegistro &chave, const TOrigemArquivo &arquivo,
                     const std::optional<TOrigemArquivo> &com = std::nullopt, IObserver *observer = nullptr);

// How many items differ between the last file generated (`geradoEm`) and the figures now. A
// movement that has not changed since the file (`alteradoEm` before it) differs in nothing, and
// nothing is read; otherwise the comparison runs.
qint64 AlteradosDesdeUltimoArquivo(const TChaveRegistro &chave, const QDateTime &geradoEm, const QDateTime &alteradoEm);

// The rows the filter accepts, in order.
std::vector<const TLinhaComparacao *> Filtrar(const TComparacao &comparacao, const TFiltroComparacao &filtro);
// The sums of the rows' own figures on each side: the total line.
std::pair<TFigurasComparadas, TFigurasComparadas> Somar(const std::vector<const TLinhaComparacao *> &linhas);

}  // namespace Comparacao
}  // namespace vela
