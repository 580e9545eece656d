/*
 * Runs the schema check on a file and then, when its root is mensagemSIP, looks for faults in the
 * content itself. ValidarArquivoEnvio drives both steps and joins their error lines. Verificar
 * goes over the bytes twice: TLeitor walks the elements with a stream reader, and THashArquivoSIP
 * digests the raw bytes. TLeitor relies on document order: it remembers the contract type,
 * segmentation and quadro it is inside, and a quadro is judged when its uf arrives, so the date
 * has to come earlier.
 */
#include "submission/VerificaArquivoSIP.h"

#include "framework/Errors.h"
#include "submission/HashArquivoSIP.h"
#include "submission/ZNXMLValid.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace vela {
namespace {

const QString kRaiz = QStringLiteral("mensagemSIP");
// The first quarter of occurrence a submission may carry.
const QString kPrimeiroTrimestre = QStringLiteral("200201");

// "AAAATT" from the year and the first month of a quarter; empty for any other month.
QString Trimestre(const QString &ano, const QString &mes)
{
    // Year "2024" and month "07" give "202403"; month "02" or "7" gives an empty text. The fixed
    // width is what lets quarters be compared as plain strings below.
    static const QHash<QString, QString> quarters{{QStringLiteral("01"), QStringLiteral("01")},
                                                  {QStringLiteral("04"), QStringLiteral("02")},
                                                  {QStringLiteral("07"), QStringLiteral("03")},
                                                  {QStringLiteral("10"), QStringLiteral("04")}};
    const QString quarter = quarters.value(mes);
    return ano.size() != 4 || quarter.isEmpty() ? QString() : ano + quarter;
}

// For the messages only: "202403" becomes "2024/03".
QString ComBarra(const QString &trimestre) { return trimestre.left(4) + QLatin1Char('/') + trimestre.mid(4); }

// Reads the document once and collects the findings. Columns count from 1, as the schema
// check's do.
class TLeitor {
public:
    explicit TLeitor(const QByteArray &bytes) : FXml(bytes) {}

    std::vector<TAchadoArquivo> Ler();
    QString HashDeclarado() const { return FHash; }
    qint64 LinhaHash() const { return FLinhaHash; }
    qint64 ColunaHash() const { return FColunaHash; }

private:
    // The first count seen for a key and the UF it came from, kept so that a later, different
    // count can be reported against it.
    struct TUltimoBeneficiario {
        QString valor;
        QString uf;
    };

    void Inicio();
    void Texto(const QString &texto);
    void QuadroCompleto();
    void Beneficiarios(const QString &item, const QString &valor);
    void Achado(const QString &motivo, qint64 linha, qint64 coluna) { FAchados.push_back({motivo, linha, coluna}); }
    // Distance 0 is the current element, 1 its parent, and so on. Beyond the root the answer is
    // empty, which matches no element name, so callers need no depth check.
    QString Pai(int distancia) const
    {
        return FCaminho.size() > distancia ? FCaminho.at(FCaminho.size() - 1 - distancia) : QString();
    }

    QXmlStreamReader FXml;
    // Names of the open elements, root first. Inicio and Texto find their context here.
    QStringList FCaminho;
    std::vector<TAchadoArquivo> FAchados;
    // The quarter of recognition belongs to the whole message, so it is not cleared when a quadro
    // starts.
    QString FAnoRec, FMesRec;
    QString FContratacao, FSegmentacao;
    // The quadro being read: where it starts, its date and UF.
    qint64 FLinhaQuadro = 0, FColunaQuadro = 0;
    QString FAno, FMes, FUF;
    // Set once the current quadro has been judged, so that more uf text inside it does not report
    // it as a duplicate of itself.
    bool FQuadroVisto = false;
    // Quadros of the current segmentation: the last one and all of them.
    QString FUltimoQuadro;
    QSet<QString> FQuadros;
    // Lives through the whole document: its keys carry the contract type and segmentation, so
    // nothing has to be cleared between segmentations.
    QHash<QString, TUltimoBeneficiario> FBeneficiarios;
    QString FHash;
    qint64 FLinhaHash = 0, FColunaHash = 0;
};

std::vector<TAchadoArquivo> TLeitor::Ler()
{
    // atEnd() also turns true on a parse error, so a broken document ends the loop with the
    // findings collected so far.
    while (!FXml.atEnd()) {
        switch (FXml.readNext()) {
        case QXmlStreamReader::StartElement:
            // The name is pushed before Inicio runs, which therefore sees the new element as the
            // last of the path and its parent at distance 1.
            FCaminho << FXml.name().toString();
            Inicio();
            break;
        case QXmlStreamReader::EndElement:
            if (!FCaminho.isEmpty())
                FCaminho.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Line breaks and indentation between elements arrive as character data too and must
            // not overwrite a value.
            if (!FXml.isWhitespace())
                Texto(FXml.text().toString().trimmed());
            break;
        default:
            break;
        }
    }
    return FAchados;
}

void TLeitor::Inicio()
{
    const QString nome = FCaminho.last();
    // The contract type and the segmentation are given by the tag name of the child element, not
    // by its text.
    if (Pai(1) == QLatin1String("formaContratacao")) {
        FContratacao = nome;
    } else if (Pai(1) == QLatin1String("segmentacao")) {
        FSegmentacao = nome;
        // Order and uniqueness hold within one segmentation, so both records start afresh here.
        FUltimoQuadro.clear();
        FQuadros.clear();
    } else if (nome == QLatin1String("quadro")) {
        FLinhaQuadro = FXml.lineNumber();
        // columnNumber() counts from 0, hence the + 1.
        FColunaQuadro = FXml.columnNumber() + 1;
        // Cleared so that a quadro without a date cannot inherit the previous one's; its quarter
        // then comes out empty and its checks are skipped.
        FAno.clear();
        FMes.clear();
        FUF.clear();
        FQuadroVisto = false;
    } else if (nome == QLatin1String("hash")) {
        FLinhaHash = FXml.lineNumber();
        FColunaHash = FXml.columnNumber() + 1;
    }
}

void TLeitor::Texto(const QString &texto)
{
    const QString nome = Pai(0);
    // ano and mes appear under both dates. The parent element decides whether they fill the
    // recognition or the occurrence quarter.
    if (Pai(1) == QLatin1String("dataTrimestreReconhecimento")) {
        if (nome == QLatin1String("ano"))
            FAnoRec = texto;
        else if (nome == QLatin1String("mes"))
            FMesRec = texto;
    } else if (Pai(1) == QLatin1String("dataTrimestreOcorrencia") && Pai(2) == QLatin1String("quadro")) {
        if (nome == QLatin1String("ano"))
            FAno = texto;
        else if (nome == QLatin1String("mes"))
            FMes = texto;
    } else if (nome == QLatin1String("uf") && Pai(1) == QLatin1String("quadro")) {
        FUF = texto;
        // The uf completes the key of the quadro and so triggers its checks. If the occurrence
        // date has not been read by now, nothing is checked.
        QuadroCompleto();
    } else if (nome == QLatin1String("beneficiarios")) {
        // The item is identified by the tag name of the element that encloses beneficiarios.
        Beneficiarios(Pai(1), texto);
    } else if (nome == QLatin1String("hash") && Pai(1) == QLatin1String("epilogo")) {
        FHash = texto;
    }
}

void TLeitor::QuadroCompleto()
{
    // Empty when the date is missing, the year does not have four characters or the month does not
    // open a quarter; such a quadro is left out of the records too.
    const QString trimestre = Trimestre(FAno, FMes);
    if (trimestre.isEmpty() || FQuadroVisto)
        return;
    FQuadroVisto = true;
    const QString quadro =
        QStringLiteral("o quadro do trimestre de ocorrência ") + ComBarra(trimestre) + QStringLiteral(" e UF ") + FUF;
    // A key such as "202403|SP". The quarter has a fixed width, so comparing keys as text orders
    // by quarter first and by UF within it.
    const QString chave = trimestre + QLatin1Char('|') + FUF;
    // A repeated key is tested first, so a duplicate yields one finding and is not also called out
    // of order.
    if (FQuadros.contains(chave))
        Achado(QStringLiteral("Na segmentação ") + FSegmentacao + QStringLiteral(" de ") + FContratacao +
                   QStringLiteral(", ") + quadro + QStringLiteral(" aparece mais de uma vez."),
               FLinhaQuadro, FColunaQuadro);
    else if (!FUltimoQuadro.isEmpty() && chave < FUltimoQuadro)
        Achado(QStringLiteral("Na segmentação ") + FSegmentacao + QStringLiteral(" de ") + FContratacao +
                   QStringLiteral(", ") + quadro +
                   QStringLiteral(" está fora de ordem: os quadros seguem o trimestre de ocorrência e, dentro dele, "
                                  "a UF."),
               FLinhaQuadro, FColunaQuadro);
    FQuadros.insert(chave);
    // Keeps the greatest key so far, not the latest. After 202403|SP, both 202401|RJ and 202402|RJ
    // are reported, each measured against 202403|SP.
    FUltimoQuadro = std::max(FUltimoQuadro, chave);

    const QString reconhecimento = Trimestre(FAnoRec, FMesRec);
    // Independent of the order checks, so one quadro can have findings of both kinds. The
    // recognition quarter itself is accepted; without a valid one the test is skipped.
    if (!reconhecimento.isEmpty() && trimestre > reconhecimento)
        Achado(QStringLiteral("O trimestre de ocorrência ") + ComBarra(trimestre) +
                   QStringLiteral(" é posterior ao trimestre de reconhecimento ") + ComBarra(reconhecimento) +
                   QLatin1Char('.'),
               FLinhaQuadro, FColunaQuadro);
    // "200104" is reported, while "200201" itself passes.
    if (trimestre < kPrimeiroTrimestre)
        Achado(QStringLiteral("O trimestre de ocorrência ") + ComBarra(trimestre) + QStringLiteral(" é anterior a ") +
                   ComBarra(kPrimeiroTrimestre) + QLatin1Char('.'),
               FLinhaQuadro, FColunaQuadro);
}

// The count of beneficiaries is one national figure per item and quarter of occurrence.
void TLeitor::Beneficiarios(const QString &item, const QString &valor)
{
    // Uses the date of the quadro being read; without a complete one the count cannot be assigned
    // to a quarter and is ignored.
    const QString trimestre = Trimestre(FAno, FMes);
    if (trimestre.isEmpty() || item.isEmpty())
        return;
    const QString chave =
        FContratacao + QLatin1Char('|') + FSegmentacao + QLatin1Char('|') + trimestre + QLatin1Char('|') + item;
    // The first count stays as the reference. With SP 100, RJ 100 and MG 90 there is one finding,
    // MG against SP. Values are compared as text, not as numbers.
    const auto anterior = FBeneficiarios.constFind(chave);
    if (anterior == FBeneficiarios.constEnd()) {
        FBeneficiarios.insert(chave, {valor, FUF});
        return;
    }
    if (anterior->valor == valor)
        return;
    Achado(QStringLiteral("O item ") + item +
               QStringLiteral(" tem quantidades de beneficiários diferentes no trimestre "
                              "de ocorrência ") +
               ComBarra(trimestre) + QStringLiteral(" (") + FContratacao + QStringLiteral(", ") + FSegmentacao +
               QStringLiteral("): ") + anterior->valor + QStringLiteral(" na UF ") + anterior->uf +
               QStringLiteral(" e ") + valor + QStringLiteral(" na UF ") + FUF +
               QStringLiteral(". A quantidade de beneficiários é uma só para todas as UFs."),
           FXml.lineNumber(), FXml.columnNumber() + 1);
}

}  // namespace

QString TAchadoArquivo::Texto() const
{
    return motivo + QStringLiteral(" Linha:") + QString::number(linha) + kLineBreak + QStringLiteral("Posição:") +
           QString::number(coluna);
}

bool TVerificaArquivoSIP::MensagemSIP(const QByteArray &bytes)
{
    // Reading stops at the first start tag, so the rest of the file is not parsed here. Bytes with
    // no element at all, or a fault before the first one, give false.
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == kRaiz;
    return false;
}

QString TVerificaArquivoSIP::HashCalculado(const QByteArray &bytes)
{
    THashArquivoSIP hash;
    hash.Adicionar(bytes);
    return hash.Resultado();
}

std::vector<TAchadoArquivo> TVerificaArquivoSIP::Verificar(const QByteArray &bytes)
{
    TLeitor leitor(bytes);
    std::vector<TAchadoArquivo> achados = leitor.Ler();
    // Taken from the bytes as stored, not from the parsed text, because entities and line ends
    // would no longer be the ones hashed.
    const QString calculado = HashCalculado(bytes);
    const QString declarado = leitor.HashDeclarado();
    // Compared only when both hashes exist: a file without an epilogue hash gets no finding here.
    // This finding is added after those of the reader.
    if (!calculado.isEmpty() && !declarado.isEmpty() && declarado != calculado)
        achados.push_back(
            {THashArquivoSIP::MensagemDivergente(declarado, calculado), leitor.LinhaHash(), leitor.ColunaHash()});
    return achados;
}

QStringList ValidarArquivoEnvio(TZNXMLValid &validador, const QString &arquivo, const QString &schema, bool validAll)
{
    const bool valido = validador.ValidFromFileXML(arquivo, schema, validAll);
    QStringList erros = validador.Erros();
    // With validAll the file check still runs after schema errors, so both lists are returned
    // together. Without it, one schema error ends the work before the file is opened.
    if (validador.Canceled() || (!valido && !validAll))
        return erros;
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo ") + arquivo);
    const QByteArray bytes = file.readAll();
    // Other kinds of message get the schema errors alone.
    if (!TVerificaArquivoSIP::MensagemSIP(bytes))
        return erros;
    for (const TAchadoArquivo &achado : TVerificaArquivoSIP::Verificar(bytes)) {
        erros << achado.Texto();
        if (!validAll)
            break;
    }
    return erros;
}

}  // namespace vela
