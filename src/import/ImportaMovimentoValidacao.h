#pragma once
// The column checks of one line of a movement file. Everything a check needs (items and
// their flags, UFs, the operator's contract types and reporting kind, the quarter's
// structure, the beneficiary counts of the lines read before) is loaded once and searched
// in memory, so that a large file costs no query per line.
#include "db/ChaveRegistro.h"
#include "db/Money.h"
#include "framework/Errors.h"
#include "import/LayoutImportacao.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace vela {

class TZNConnection;

// One line of the file as it goes into the work table: the values that passed their
// checks, and the messages of those that did not.
struct TLinhaImportada {
    int Id = 0;
    int Linha = 0;
    QString ConteudoOriginal;
    std::optional<int> TipoContratacao;
    std::optional<int> Segmentacao;
    std::optional<QString> Item;
    std::optional<QString> UF;
    std::optional<QString> TrimestreOcorrencia;
    std::optional<qint64> Eventos;
    std::optional<qint64> Beneficiarios;
    std::optional<Cents> Despesa;
    QStringList Erros;
};

// A line that cannot be processed at all (too few fields, a quarter that is not a
// number, an expense the strict conversion rejects).
class TErroConversao : public Error {
public:
    explicit TErroConversao(const QString &message) : Error(message, QStringLiteral("EConvertError")) {}
};

// The lines that go into one movement row (same contract type, segmentation, quarter of
// occurrence, UF and item) are added together: raises ValorForaDaFaixaError, naming the item,
// the UF and the quarter, where a sum would not fit its column.
void ConferirSomasDasLinhas(const std::vector<TLinhaImportada> &linhas);
// The same check for one sum of the lines that share `linha`'s item, UF and quarter of occurrence.
void ConferirSomaDasLinhas(const TLinhaImportada &linha, qint64 eventos, Cents despesa);

class TImportaMovimentoValidacao {
public:
    // Loads the lookups of the operator and quarter of recognition.
    void Carregar(TZNConnection &connection, const TChaveRegistro &chave);
    struct TFlagsItem {
        bool Evento = true;
        bool Beneficiario = true;
        bool Despesa = true;
    };
    struct TOperadora {
        bool Contratacao[3] = {false, false, false};
        QString TipoApontamento;
    };

    // Checks the values of a line in the order of the file's columns (TLayoutImportacao), storing the accepted values
    // and the messages on `linha`. Raises TErroConversao when the line cannot be processed.
    void Verificar(const QStringList &values, TLinhaImportada &linha);
    // Forgets the beneficiary counts of the lines checked so far.
    void Reiniciar() { FBeneficiarios.clear(); }

    // "1234,56" (a comma decimal, optional sign) in cents; halves beyond the second decimal
    // round away from zero. Nothing when the text is not such a number or is too large.
    static std::optional<Cents> CentavosDeTexto(const QString &text);

private:
    void VerificarCampo(TCampoMovimento campo, const QString &v, TLinhaImportada &linha);
    void VerificarTipo(const QString &v, TLinhaImportada &linha) const;
    void VerificarSegmentacao(const QString &v, TLinhaImportada &linha) const;
    void VerificarItem(const QString &v, TLinhaImportada &linha) const;
    void VerificarUF(const QString &v, TLinhaImportada &linha) const;
    void VerificarTrimestre(const QString &v, TLinhaImportada &linha) const;
    void VerificarEventos(const QString &v, TLinhaImportada &linha) const;
    void VerificarBeneficiarios(const QString &v, TLinhaImportada &linha);
    void VerificarDespesa(const QString &v, TLinhaImportada &linha) const;
    void CompararBeneficiarios(qint64 valor, TLinhaImportada &linha);
    TFlagsItem Flags(const QString &item) const;
    static QString ChaveEstrutura(int tipo, int segmentacao, const QString &item);

    QHash<QString, QString> FItens;  // lower case -> as tb_item spells it
    QHash<QString, TFlagsItem> FFlags;
    QSet<QString> FUFs;
    QSet<QString> FEstrutura;
    TOperadora FOperadora;
    QString FTrimestre;
    // Beneficiary counts of the lines read so far, per contract type, segmentation, quarter
    // of occurrence and item: count -> the lines that carry it.
    QHash<QString, std::map<qint64, std::vector<int>>> FBeneficiarios;
};

}  // namespace vela
