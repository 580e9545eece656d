/*
 * Gathers imported rows in memory, merges those with the same key, and inserts the result into
 * assistencial_uf. Carregar must come first, as it reads the item catalogue that Gravar later uses
 * for each item's sequence and totalizer mark. Adicionar then takes the rows one by one, storing
 * repeated texts once and keeping small indices in their place. Gravar sends full blocks of rows
 * in one statement and the remainder singly. It neither opens nor undoes a transaction, so that
 * belongs to the caller.
 */
#include "import/MovimentoImportado.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "import/ImportaMovimentoValidacao.h"
#include "framework/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vela {
namespace {

// Every so many rows the caller hears of the progress (and may cancel).
constexpr qsizetype kIntervaloProgresso = 256;

// These sixteen columns must stay in step with the values list in ComandoEmBloco, which supplies
// them by position.
const QString kColunas = QStringLiteral(
    "insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
    "id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, total_evento_ocorrido, total_beneficiario_fora_perio, "
    "total_despesa_liquida, sitotal_evento_ocorrido, sitotal_despesa_liquida, tttotal_evento_ocorrido, "
    "tttotal_despesa_liquida, tttotal_beneficiario_fora_per) values ");

// Values per row, in the order of the block's inputs after the operator and the quarter.
constexpr int kValoresPorLinha = 10;

// One statement for `linhas` rows: a block whose inputs are the rows' values, bound by
// position (the driver leaves the text of a block as it is, names in its body included).
QString ComandoEmBloco(int linhas)
{
    // The question marks are bound by position: operator, quarter, then ten inputs for each row.
    // Adding an input here means changing kValoresPorLinha and the indices used in Gravar.
    QString entradas = QStringLiteral("po varchar(6) = ?, pt varchar(6) = ?");
    QString corpo;
    for (int r = 0; r < linhas; ++r) {
        const QString n = QString::number(r);
        entradas += QStringLiteral(", c%1 integer = ?, s%1 integer = ?, q%1 varchar(6) = ?, u%1 varchar(2) = ?, "
                                   "i%1 varchar(30) = ?, x%1 varchar(20) = ?, e%1 integer = ?, b%1 decimal(15,2) = ?, "
                                   "d%1 decimal(15,2) = ?, f%1 smallint = ?")
                        .arg(n);
        // f = 1: an item without sub-items, whose sub-item figures are 0 and totals its own.
        corpo += kColunas + QStringLiteral("(:po, :pt, :c%1, :s%1, :q%1, :u%1, :i%1, :x%1, :e%1, :b%1, :d%1, "
                                           "iif(:f%1 = 1, 0, null), iif(:f%1 = 1, 0, null), "
                                           "iif(:f%1 = 1, :e%1, null), iif(:f%1 = 1, :d%1, null), "
                                           "iif(:f%1 = 1, :b%1, null));\n")
                                .arg(n);
    }
    return QStringLiteral("execute block (") + entradas + QStringLiteral(")\nas\nbegin\n") + corpo +
           QStringLiteral("end");
}

// Prefers the database's own message and falls back to Qt's general text when the driver gives
// none.
QString EngineMessage(const QSqlQuery &query)
{
    const QString text = query.lastError().databaseText().trimmed();
    return text.isEmpty() ? query.lastError().text().trimmed() : text;
}

// A statement prepared once for a fixed number of rows and executed many times. Operator and
// quarter are bound in the constructor and stay bound; the caller must set every row value again
// before each Executar, or the previous block's value would be sent.
class TComandoEmBloco {
public:
    TComandoEmBloco(TZNConnection &connection, int linhas, const TChaveRegistro &chave) : FQuery(connection.Database_())
    {
        if (!FQuery.prepare(ComandoEmBloco(linhas)))
            throw DatabaseError(EngineMessage(FQuery));
        FQuery.bindValue(0, chave.operadora);
        FQuery.bindValue(1, chave.trimestre);
    }
    // The 2 skips operator and quarter. Value 3 (the UF) of row 1 goes to position 2 + 1 * 10 + 3
    // = 15.
    void Valor(int linha, int k, const QVariant &value) { FQuery.bindValue(2 + linha * kValoresPorLinha + k, value); }
    void Executar()
    {
        if (!FQuery.exec())
            throw DatabaseError(EngineMessage(FQuery));
    }

private:
    QSqlQuery FQuery;
};

}  // namespace

// Replaces the catalogue and drops rows gathered earlier. Codes are trimmed here, so the item of
// an added row must match the trimmed code, case included, to be found in Gravar.
void TMovimentoImportado::Carregar(TZNConnection &connection)
{
    FSequencias.clear();
    FTotalizadores.clear();
    auto itens = ZNData::CreateQuery(QStringLiteral("select id_item, id_sequencia, totalizador from tb_item"),
                                     &connection, true);
    while (itens->Next()) {
        const QString item = itens->Value(0).toString().trimmed();
        FSequencias.insert(item, itens->Value(1).toString().trimmed());
        if (itens->Value(2).toString().trimmed() == QLatin1String("S"))
            FTotalizadores.insert(item);
    }
    Limpar();
}

// Clears the rows together with the indices and names they refer to, since one without the other
// would point to wrong entries. The catalogue stays, so new rows can follow without another
// Carregar.
void TMovimentoImportado::Limpar()
{
    FItens.clear();
    FOcorrencias.clear();
    FUFs.clear();
    FIndiceItem.clear();
    FIndiceOcorrencia.clear();
    FIndiceUF.clear();
    FPorChave.clear();
    FLinhas.clear();
    FLinhas.shrink_to_fit();
}

// Gives each distinct text the position of its first appearance: SP, RJ, SP yields 0, 1, 0. The
// list turns a position back into text, the hash finds it quickly.
int TMovimentoImportado::Indice(QHash<QString, int> &indices, QStringList &nomes, const QString &nome)
{
    const auto found = indices.constFind(nome);
    if (found != indices.constEnd())
        return found.value();
    nomes << nome;
    indices.insert(nome, static_cast<int>(nomes.size() - 1));
    return static_cast<int>(nomes.size() - 1);
}

// The row's fields are read without testing for absence, so it must have passed its checks and
// carry them all.
void TMovimentoImportado::Adicionar(const TLinhaImportada &linha)
{
    // Rows of these three items are dropped whatever their case, and their figures are not kept.
    static const QStringList semFiguras = {QStringLiteral("CONSULTASMEDICAS"), QStringLiteral("TIPOINTERNACAO"),
                                           QStringLiteral("REGIMEINTERNACAO")};
    if (semFiguras.contains(linha.Item->toUpper()))
        return;
    TLinha nova;
    nova.tipo = static_cast<quint8>(*linha.TipoContratacao);
    nova.segmentacao = static_cast<quint8>(*linha.Segmentacao);
    nova.item = static_cast<quint16>(Indice(FIndiceItem, FItens, *linha.Item));
    nova.ocorrencia = static_cast<quint16>(Indice(FIndiceOcorrencia, FOcorrencias, *linha.TrimestreOcorrencia));
    nova.uf = static_cast<quint8>(Indice(FIndiceUF, FUFs, *linha.UF));
    nova.eventos = *linha.Eventos;
    nova.beneficiarios = *linha.Beneficiarios;
    nova.despesa = *linha.Despesa;
    // Packs the five key parts into separate bit ranges, so equal keys mean equal rows. Type 2,
    // segmentation 3, item index 4, quarter index 1 and UF index 0 give hexadecimal
    // 0203000400010000. Widening a field of TLinha means moving these shifts.
    const quint64 chave = (quint64(nova.tipo) << 56) | (quint64(nova.segmentacao) << 48) | (quint64(nova.item) << 32) |
                          (quint64(nova.ocorrencia) << 16) | nova.uf;
    const auto found = FPorChave.constFind(chave);
    if (found == FPorChave.constEnd()) {
        FPorChave.insert(chave, static_cast<qsizetype>(FLinhas.size()));
        FLinhas.push_back(nova);
        return;
    }
    TLinha &somada = FLinhas[static_cast<size_t>(found.value())];
    somada.eventos += nova.eventos;
    somada.despesa += nova.despesa;
    // Events and expense add up, but beneficiaries take the smaller count. Rows of 10 events, 5
    // beneficiaries, 1.234,56 and of 3 events, 4 beneficiaries, 100,00 become 13, 4 and 1.334,56.
    somada.beneficiarios = std::min(somada.beneficiarios, nova.beneficiarios);
    // The sum is written as it is: it must fit its column, as when the lines go through the work table.
    ConferirSomaDasLinhas(linha, somada.eventos, somada.despesa);
}

// Returns false when progresso answers true, which means cancel. Blocks already executed are not
// taken back here, so the caller has to roll back.
bool TMovimentoImportado::Gravar(TZNConnection &connection, const TChaveRegistro &chave,
                                 const std::function<bool(qsizetype)> &progresso) const
{
    TComandoEmBloco bloco(connection, kLinhasPorComando, chave);
    TComandoEmBloco uma(connection, 1, chave);
    const auto vincular = [this](TComandoEmBloco &comando, int r, const TLinha &l) {
        const QString &item = FItens.at(l.item);
        comando.Valor(r, 0, l.tipo);
        comando.Valor(r, 1, l.segmentacao);
        comando.Valor(r, 2, FOcorrencias.at(l.ocorrencia));
        comando.Valor(r, 3, FUFs.at(l.uf));
        comando.Valor(r, 4, item);
        comando.Valor(r, 5, FSequencias.value(item));
        comando.Valor(r, 6, l.eventos);
        // The column has two decimals and the helper takes cents, so 5 beneficiaries are passed as
        // 500.
        comando.Valor(r, 7, CentsToDecimalText(l.beneficiarios * 100));
        comando.Valor(r, 8, CentsToDecimalText(l.despesa));
        // Flag 0 marks a totalizer, whose sub-item and total columns are written as null; any
        // other item gets 1 and its own figures as totals.
        comando.Valor(r, 9, FTotalizadores.contains(item) ? 0 : 1);
    };
    const qsizetype total = static_cast<qsizetype>(FLinhas.size());
    qsizetype feitas = 0;
    while (feitas < total) {
        // Asked before the first row and then whenever the count done is an exact multiple of 256.
        // A block size that does not divide 256 would make these calls rarer.
        if (feitas % kIntervaloProgresso == 0 && progresso(feitas))
            return false;
        if (total - feitas >= kLinhasPorComando) {
            for (int r = 0; r < kLinhasPorComando; ++r)
                vincular(bloco, r, FLinhas[static_cast<size_t>(feitas + r)]);
            bloco.Executar();
            feitas += kLinhasPorComando;
        } else {
            // Fewer rows than a block are left. They go through the one-row statement, because the
            // large one needs values for all its rows.
            vincular(uma, 0, FLinhas[static_cast<size_t>(feitas)]);
            uma.Executar();
            ++feitas;
        }
    }
    // The last call reports the full count and can still cancel. With no rows it is the only call,
    // with 0.
    return !progresso(feitas);
}

}  // namespace vela
