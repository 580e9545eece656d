#pragma once
// The names a comparison meets, read once from the reference tables: the XML names of contract
// types and segmentations, the UFs and the items in sequence order. A row of either side is
// one 64-bit key (contract type, segmentation, quarter of occurrence, UF, item), whose order
// is the order of the quadros and of the items within them.
#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>
#include <vector>

namespace vela {

struct TItemCatalogo {
    QString id;
    QString sequencia;
    QString descricao;
    QChar grupo;
    // No ancestor of it is written in a file: it counts in its group's totals.
    bool topo = false;
    // The written item its totals roll up into (the nearest ancestor in the file); -1 for none.
    int pai = -1;
};

class TCatalogoComparacao {
public:
    // Reads the reference tables on the default connection.
    TCatalogoComparacao();

    static quint64 Chave(int tipo, int segmentacao, int ocorrencia, int uf, int item)
    {
        return (quint64(tipo) << 40) | (quint64(segmentacao) << 36) | (quint64(ocorrencia) << 18) |
               (quint64(uf) << 10) | quint64(item);
    }
    static int Tipo(quint64 chave) { return int(chave >> 40); }
    static int Segmentacao(quint64 chave) { return int((chave >> 36) & 0xF); }
    static int Ocorrencia(quint64 chave) { return int((chave >> 18) & 0x3FFFF); }
    static int Uf(quint64 chave) { return int((chave >> 10) & 0xFF); }
    static int Item(quint64 chave) { return int(chave & 0x3FF); }
    static quint64 ComItem(quint64 chave, int item) { return (chave & ~quint64(0x3FF)) | quint64(item); }
    // The key without its UF: beneficiaries are one national figure per item.
    static quint64 SemUf(quint64 chave) { return chave & ~(quint64(0xFF) << 10); }

    // -1 for a name or code the tables do not hold.
    int TipoDoXml(const QByteArray &elemento) const { return FTiposXml.value(elemento, -1); }
    int SegmentacaoDoXml(const QByteArray &elemento) const { return FSegmentacoesXml.value(elemento, -1); }
    int ItemDoXml(const QByteArray &elemento) const { return FItensXml.value(elemento, -1); }
    int ItemDoId(const QString &id) const { return FItensId.value(id, -1); }
    int UfDoCodigo(const QString &uf) const { return FUfs.value(uf, -1); }
    // AAAATT as a number that keeps the order; -1 for a text that is no quarter.
    static int OcorrenciaDoCodigo(const QString &trimestre);
    static QString CodigoDaOcorrencia(int ocorrencia);

    const TItemCatalogo &ItemNo(int indice) const { return FItens.at(static_cast<size_t>(indice)); }
    const QString &UfNo(int indice) const { return FListaUfs.at(static_cast<size_t>(indice)); }
    // Group letters and their descriptions (the catalogue's level-one items).
    QString DescricaoGrupo(QChar letra) const { return FGrupos.value(letra); }

private:
    QHash<QByteArray, int> FTiposXml;
    QHash<QByteArray, int> FSegmentacoesXml;
    QHash<QByteArray, int> FItensXml;
    QHash<QString, int> FItensId;
    QHash<QString, int> FUfs;
    std::vector<QString> FListaUfs;
    std::vector<TItemCatalogo> FItens;
    QHash<QChar, QString> FGrupos;
};

}  // namespace vela
