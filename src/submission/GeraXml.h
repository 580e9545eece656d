#pragma once
// The SIP submission file of the open operator and quarter: rebuilds the beneficiary table,
// writes the message with its hash, saves the file and records the send in ENVIO. The file
// is written while the message is generated (never the whole message in memory).
// The movement is read once and walked in memory; progress and cancel go through the observer.
#include "db/ChaveRegistro.h"
#include "db/Money.h"
#include "framework/Subject.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vela {

class TXMLEmFluxo;

// "AAAA-MM-DD".
QString DataXML(const QDate &data);
// Nesting level of a sequence code: dots + 1, one more under "E.02".
int Nivel(const QString &sequencia);

enum class TResultadoGeracao { Gerado, Cancelado };

// One item of one quadro as the generation writes it: only the figures its flags write.
struct TItemGerado {
    int tipo = 0;
    int segmentacao = 0;
    QString ocorrencia;  // AAAATT
    QString uf;
    QString item;  // id_item
    std::optional<qint64> eventos;
    std::optional<qint64> beneficiarios;
    std::optional<Cents> despesa;
};

class TGeraXml : public TSubject {
public:
    // Writes the message of the registration `chave`.
    TGeraXml(const TChaveRegistro &chave, QString nomeArquivoXML, int sequencial);

    // The whole generation in one transaction. Raises on a writer or database error
    // (nothing recorded, no file left); a cancel leaves no file and no ENVIO row. A cancel is
    // honoured until the send record commits; after that the generation completes.
    TResultadoGeracao GerarArquivo();

    // Every item of every quadro with the figures GerarArquivo would write now, without writing a
    // file or recording a send: the same reading, with the beneficiary table rebuilt inside a
    // transaction that is then undone.
    void ItensGerados(const std::function<void(const TItemGerado &)> &visita);
    // False for the item the file never carries (its sub-items hang under the group).
    static bool ItemEscrito(const QString &idItem);

    // The message shown at the end, with its caption.
    QString Mensagem() const { return FMensagem; }
    QString Titulo() const { return FTitulo; }
    // Items that could not be placed under their parent (the generation went on).
    const QStringList &Avisos() const { return FAvisos; }
    bool Cancelar() const { return FCancelar; }
    // Tests fix the clock.
    void SetRelogio(std::function<QDateTime()> relogio) { FRelogio = std::move(relogio); }

    static inline const QString kTituloNivel = QStringLiteral("Atenção");

private:
    struct TItem {
        QString id;
        QString sequencia;
        bool evento = false;
        bool beneficiario = false;
        bool despesa = false;
    };
    struct TFiguras {
        qint64 eventos = 0;
        qint64 beneficiarios = 0;
        Cents despesa = 0;
    };
    // A movement row: the figures written, and whether the item has figures of its own there.
    struct TLinha {
        TFiguras figuras;
        bool proprias = false;
    };
    // (contract type, segmentation)
    using TChaveTS = std::pair<int, int>;
    // (quarter of occurrence, UF)
    using TQuadro = std::pair<QString, QString>;

    void Carregar();
    void CarregarEstrutura();
    void CarregarMovimento();
    void CarregarBeneficiarios();
    void CarregarNomes();
    // Notifies the observer and answers whether the user asked to stop.
    bool Interromper();
    // The end of a cancelled generation: its message.
    TResultadoGeracao Cancelada();
    void GeraCabecalho(TXMLEmFluxo &xml, const QDateTime &agora) const;
    void GeraData(TXMLEmFluxo &xml, const QString &elemento, const QString &competencia, const QString &pai) const;
    void GeraSegmentacao(TXMLEmFluxo &xml, int tipo);
    void GeraTrimestreUF(TXMLEmFluxo &xml, int tipo, int segmentacao, const QString &elementoSegmentacao);
    void GeraGrupo(TXMLEmFluxo &xml, int tipo, int segmentacao, const TQuadro &quadro);
    void GeraItem(TXMLEmFluxo &xml, int tipo, int segmentacao, const QString &elementoGrupo, const QString &grupo,
                  const TQuadro &quadro);
    // The figures written for the item: its row's, the beneficiaries completed when it has none.
    TFiguras FigurasEscritas(int tipo, int segmentacao, const TQuadro &quadro, const TItem &item) const;
    static bool Escrito(const TItem &item);
    qint64 Beneficiarios(const QString &ocorrencia, int tipo, const QString &item, int segmentacao) const;
    qint64 BeneficiariosSemFiguras(int tipo, int segmentacao, const QString &ocorrencia, const QString &item) const;
    void GravarEnvio(const QDateTime &agora, const QByteArray &conteudo) const;

    QString FNomeArquivoXML;
    int FSequencial;
    bool FCancelar = false;
    QString FOperadora;
    QString FTrimestre;
    QString FMensagem;
    QString FTitulo;
    QStringList FAvisos;
    std::function<QDateTime()> FRelogio;

    // Items of each contract type, segmentation and group, in sequence order.
    std::map<TChaveTS, QHash<QString, std::vector<TItem>>> FEstrutura;
    // Quarter-and-UF pairs of each contract type and segmentation, ordered.
    std::map<int, std::map<int, std::set<TQuadro>>> FQuadros;
    QHash<QString, TLinha> FMovimento;
    QHash<QString, qint64> FBeneficiarios;
    // Items with figures of their own in some UF, per contract type, segmentation and quarter of occurrence.
    QSet<QString> FItensComFiguras;
    QHash<int, QString> FNomesTipo;
    QHash<int, QString> FNomesSegmentacao;
};

}  // namespace vela
