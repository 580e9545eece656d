#pragma once
// The rules of the entry editor for the movement rows of one item, contract type and
// segmentation of one registration (operator and quarter): allowed quarters of occurrence and UFs,
// new-row defaults, editable figures, beneficiary prefill, the save and delete checks,
// and the save or delete itself with its roll-up in one transaction.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace vela {

class TZNQuery;

struct TLancamentoLinha {
    QString ocorrencia;  // AAAATT
    QString uf;
    std::optional<qint64> eventos;
    std::optional<qint64> beneficiarios;
    std::optional<Cents> despesa;
    qint64 siEventos = 0;
    Cents siDespesa = 0;
    qint64 ttEventos = 0;
    qint64 ttBeneficiarios = 0;
    Cents ttDespesa = 0;
};

// A refused save or delete: the box's title and text.
struct TRecusa {
    QString titulo;
    QString texto;
    // The edit cannot be corrected and is dropped (a row with sub-item figures moved).
    bool cancelaEdicao = false;
};

struct TTotaisItem {
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    Cents despesa = 0;
};

class TLancamentoEdit {
public:
    // Reads the item's flags, sequence and description and builds the allowed lists.
    TLancamentoEdit(const TChaveRegistro &chave, int idTipoContratacao, int idSegmentacao, const QString &idItem);

    const QStringList &TrimestresPermitidos() const { return FTrimestres; }
    const QStringList &UFsPermitidas() const { return FUFs; }
    // The warning shown when the item accepts no entries; empty when it does. For an item the
    // quarter does not have, what is unknown (ItemDesconhecido).
    QString AvisoSomenteConsulta() const;
    // Why the item has no row in the quarter (a contract type, segmentation or item that does
    // not exist or is not reported); empty when it has one.
    QString ItemDesconhecido() const;
    // Whether a column of the movement row may be edited.
    bool CampoEditavel(const QString &field) const;
    TLancamentoLinha NovaLinha() const;
    // The national figure already stored for the quarter of occurrence (A.01 and A.02
    // fall back on each other's figure).
    qint64 BeneficiarioSugerido(const QString &ocorrencia) const;

    std::vector<TLancamentoLinha> Linhas() const;
    std::optional<TLancamentoLinha> Linha(const QString &ocorrencia, const QString &uf) const;
    TTotaisItem Totais() const;

    // Saves `nova`; `antiga` is the row as stored before the edit (none for a new row).
    // On success the row is written, completed and rolled up in one transaction.
    std::optional<TRecusa> Gravar(const std::optional<TLancamentoLinha> &antiga, TLancamentoLinha nova);
    std::optional<TRecusa> Excluir(const std::optional<TLancamentoLinha> &linha);

    bool FPreenche_Evento_Ocorrido = false;
    bool FPreenche_Beneficiario_Fora_Periodo = false;
    bool FPreenche_Despesa_Liquida = false;
    bool FAceita_Apontamento = false;
    bool FItemEncontrado = false;
    QString FId_Sequencia;
    QString FDescricao;

private:
    // The item's key as bound parameters (pop, ptri, ptipo, pseg, pitem); ChaveLinha adds
    // one row's quarter of occurrence and UF (pocor, puf).
    void BindChave(TZNQuery &query) const;
    QVariantMap ChaveLinha(const QString &ocorrencia, const QString &uf) const;
    QString Erros(const std::optional<TLancamentoLinha> &antiga, const TLancamentoLinha &nova) const;
    bool Existe(const QString &ocorrencia, const QString &uf) const;
    // A figure given for a quantity the item does not report: refused with the import's words.
    std::optional<TRecusa> FigurasNaoAceitas(const std::optional<TLancamentoLinha> &antiga,
                                             const TLancamentoLinha &nova) const;
    static QString ErrosDeFaixa(const TLancamentoLinha &nova);
    void Escrever(const std::optional<TLancamentoLinha> &antiga, const TLancamentoLinha &nova);
    // The row and its roll-up in one transaction (`moved`: the old key gives its figures back).
    void GravarComTotais(const std::optional<TLancamentoLinha> &antiga, const TLancamentoLinha &nova, bool moved);
    // The warning when the item's row has vanished from the quarter since the editor opened
    // (the quarter was rebuilt): its movement can then be neither written nor rolled up.
    std::optional<TRecusa> ItemAusente() const;

    int FId_Tipo_Contratacao;
    int FId_Segmentacao;
    QString FId_Item;
    TChaveRegistro FChave;
    QStringList FTrimestres;
    QStringList FUFs;
};

// An amount typed by the user ("1.234,565", "1234.565", "12.345", "-3") in cents, halves
// rounded to the even neighbour; nullopt when the text is not a number.
std::optional<Cents> DespesaEmCentavos(const QString &text);
// A count typed by the user ("1.234", "-3"), dots grouping the digits by three; nullopt when it
// is not a whole number or does not fit in 64 bits (then `foraDaFaixa` is set).
std::optional<qint64> QuantidadeDigitada(const QString &text, bool *foraDaFaixa = nullptr);

}  // namespace vela
