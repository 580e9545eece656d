#pragma once
// The accepted lines of a movement file on their way into ASSISTENCIAL_UF, without the
// work table: summed per key of the movement (lines with the same seven keys add their
// events and expenses; the beneficiary count of a key is one figure), held compactly in
// memory while the file is read, and written straight into the movement table inside the
// caller's transaction, many rows per statement. A row of an item without sub-items is
// written with the sub-item figures (0) and totals (its own figures) that the recalculation
// following the import in the same transaction gives it, so that the recalculation leaves
// those rows alone instead of writing each of them a second time; the totals of items with
// sub-items stay empty for it to compute.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vela {

class TZNConnection;
struct TLinhaImportada;

class TMovimentoImportado {
public:
    // Loads the items' sequence codes (the rows carry them).
    void Carregar(TZNConnection &connection);
    void Limpar();

    // A line without errors (every value set). Items that take no figures of their own
    // (consultasMedicas, tipoInternacao, regimeInternacao) are left out here, as the
    // transfer always did.
    void Adicionar(const TLinhaImportada &linha);
    qsizetype Linhas() const { return static_cast<qsizetype>(FLinhas.size()); }

    // Inserts every row. `progresso` gets the rows written so far every few hundred rows and
    // answers true to stop; then Gravar returns false and the caller rolls back.
    bool Gravar(TZNConnection &connection, const TChaveRegistro &chave,
                const std::function<bool(qsizetype)> &progresso) const;

    // Rows per statement of the bulk insert.
    static constexpr int kLinhasPorComando = 64;

private:
    struct TLinha {
        qint64 eventos = 0;
        qint64 beneficiarios = 0;
        Cents despesa = 0;
        quint16 item = 0;        // index in FItens
        quint16 ocorrencia = 0;  // index in FOcorrencias
        quint8 uf = 0;           // index in FUFs
        quint8 tipo = 0;
        quint8 segmentacao = 0;
    };
    static int Indice(QHash<QString, int> &indices, QStringList &nomes, const QString &nome);

    QHash<QString, QString> FSequencias;  // item as tb_item spells it -> id_sequencia
    QSet<QString> FTotalizadores;         // items with sub-items
    QStringList FItens, FOcorrencias, FUFs;
    QHash<QString, int> FIndiceItem, FIndiceOcorrencia, FIndiceUF;
    QHash<quint64, qsizetype> FPorChave;
    std::vector<TLinha> FLinhas;
};

}  // namespace vela
