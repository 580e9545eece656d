/*
 * Turns an XML movement file into the ";"-separated rows of eight columns that the movement import
 * reads. ConverterXML loads the lines, has Recut split the text when it comes in fewer than four
 * lines, and passes them in order to ConvertLine. State carries the current contract type,
 * segmentation, item, UF and date from line to line, and a row is written when the next item
 * starts or a quadro ends. The conversion works on one element per line and does not parse the XML
 * as a tree. After a successful save, FNomeArquivo names the converted file.
 */
#include "import/ImportaMovimentoConverte.h"

#include "framework/Errors.h"
#include "framework/ZNTextFile.h"
#include "import/LayoutImportacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace vela {
namespace {

// Tags of the header and of the structure that carry nothing for the movement.
const QStringList kSkipTags = {
    QStringLiteral("MENSAGEMSIP"),
    QStringLiteral("?XML"),
    QStringLiteral("CABECALHO>"),
    QStringLiteral("TIPOTRANSACAO>"),
    QStringLiteral("SEQUENCIALTRANSACAO>"),
    QStringLiteral("DATAHORAREGISTROTRANSACAO>"),
    QStringLiteral("CNPJ>"),
    QStringLiteral("IDENTIFICACAOTRANSACAO>"),
    QStringLiteral("ORIGEM>"),
    QStringLiteral("REGISTROANS>"),
    QStringLiteral("DESTINO>"),
    QStringLiteral("VERSAOPADRAO>"),
    QStringLiteral("IDENTIFICACAOSOFTWAREGERADOR>"),
    QStringLiteral("NOMEAPLICATIVO>"),
    QStringLiteral("VERSAOAPLICATIVO>"),
    QStringLiteral("FABRICANTEAPLICATIVO>"),
    QStringLiteral("MENSAGEM>"),
    QStringLiteral("OPERADORAPARAANS>"),
    QStringLiteral("SIPOPERADORAPARAANS>"),
    QStringLiteral("ENVIOSIP>"),
    QStringLiteral("DATATRIMESTRERECONHECIMENTO>"),
    QStringLiteral("FORMACONTRATACAO>"),
    QStringLiteral("SEGMENTACAO>"),
    QStringLiteral("DATATRIMESTREOCORRENCIA>"),
    QStringLiteral("EPILOGO>"),
    QStringLiteral("HASH>"),
};

constexpr int kProgressEveryCharacters = 5000;

// The line as the converter compares it: trimmed, upper case, without the "ANSSIP:" prefix.
QString Normalized(const QString &line) { return line.trimmed().toUpper().remove(QStringLiteral("ANSSIP:")); }

// The text between <TAG> and </TAG>.
QString TagValue(const QString &line, const QString &tag)
{
    // The tag is given in upper case without brackets and the line must already be normalized:
    // "<UF>SP</UF>" gives "SP". A start tag with attributes would stay in the text, which is what
    // ElementValue is for.
    return QString(line)
        .remove(QLatin1Char('<') + tag + QLatin1Char('>'))
        .remove(QStringLiteral("</") + tag + QLatin1Char('>'));
}

// The text of an element whose start tag may carry attributes ("<BENEFICIARIOS ...>5<").
QString ElementValue(const QString &line)
{
    const qsizetype start = line.indexOf(QLatin1Char('>'));
    const qsizetype end = line.indexOf(QLatin1Char('<'), start + 1);
    // Without a following "<" the text runs to the end of the line.
    return line.mid(start + 1, end < 0 ? -1 : end - start - 1).trimmed();
}

// Spaces around the number are accepted; an empty text, "5,0" or a number too large for 64 bits
// raises an error, which ends the conversion.
qint64 ToInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QLatin1Char('\'') + text + QStringLiteral("' não é um valor inteiro válido"));
    return value;
}

// A decimal with "," kept as text in its shortest form ("10,50" gives "10,5", "3,00" gives
// "3"): the amount passes through exactly, never through a binary float.
QString ToDecimalText(const QString &text)
{
    // Only a comma separates decimals and no thousands separator is accepted: "10.50" and
    // "1.000,00" raise an error, while "10," passes and gives "10".
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d+)(?:,(\\d*))?$"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        throw Error(QLatin1Char('\'') + text + QStringLiteral("' não é um valor de ponto flutuante válido"));
    QString integer = match.captured(2);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    QString fraction = match.captured(3);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Any form of zero ends as plain "0", so "-0,00" loses its sign. IsZero depends on this, as it
    // compares text. "-007,50" becomes "-7,5" and "+3" becomes "3".
    const bool zero = integer == QStringLiteral("0") && fraction.isEmpty();
    QString result = (zero || match.captured(1) != QStringLiteral("-") ? QString() : QStringLiteral("-")) + integer;
    if (!fraction.isEmpty())
        result += QLatin1Char(',') + fraction;
    return result;
}

// The segmentation code whose element name also belongs to an item; ConvertLine looks at the next
// line to tell them apart.
constexpr int kHospitalar = 2;

// The code of the contract type or segmentation that the line's element sets; 0 for none.
int Codigo(const std::vector<TElementoLayout> &elementos, const QString &line)
{
    // The whole line has to equal the start tag, so an element with attributes or with text on its
    // line does not match. Zero is kept for no match and cannot serve as a code.
    for (const TElementoLayout &e : elementos)
        if (line == QLatin1Char('<') + e.elemento.toUpper() + QLatin1Char('>'))
            return e.codigo;
    return 0;
}

bool IsZero(const QString &decimal) { return decimal == QStringLiteral("0"); }

bool IsPositive(const QString &decimal) { return !IsZero(decimal) && !decimal.startsWith(QLatin1Char('-')); }

}  // namespace

// What is known at the current line. Emit resets the three figures alone; the other values stay
// until an element replaces them, because one date or UF may serve several items.
struct TImportaMovimentoConverte::State {
    int contratacao = 0;
    int segmentacao = 0;
    QString item;
    QString uf;
    QString dia;
    QString mes;
    QString ano;
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    QString despesas = QStringLiteral("0");

    // An item whose three figures are zero is not pending, so the start of the next item writes no
    // row for it.
    bool Pending() const { return eventos > 0 || beneficiarios > 0 || IsPositive(despesas); }
    void Emit(QStringList &output)
    {
        // The column order is the one the import expects. Contract type 1, segmentation 1, item X,
        // UF SP, 01/03/2024, 5 events, 10 beneficiaries and "10,5" give
        // "1;1;X;SP;01/03/2024;5;10;10,5".
        output.append(QString::number(contratacao) + QLatin1Char(';') + QString::number(segmentacao) +
                      QLatin1Char(';') + item + QLatin1Char(';') + uf + QLatin1Char(';') + dia + QLatin1Char('/') +
                      mes + QLatin1Char('/') + ano + QLatin1Char(';') + QString::number(eventos) + QLatin1Char(';') +
                      QString::number(beneficiarios) + QLatin1Char(';') + despesas);
        eventos = 0;
        beneficiarios = 0;
        despesas = QStringLiteral("0");
    }
};

// The names must be in lower case, since ConvertLine lowers an element name before looking it up.
TImportaMovimentoConverte::TImportaMovimentoConverte(QSet<QString> itemNames) : FItems(std::move(itemNames)) {}

// "a.xsip" gives "a.csv" and "a.xml" gives "a.xml.csv", in the folder of the source. The
// replacement acts on the file name alone, so a folder containing "xsip" keeps its name.
QString TImportaMovimentoConverte::OutputFileName(const QString &xmlFileName)
{
    const QFileInfo info(xmlFileName);
    QString name = info.fileName();
    name.replace(QStringLiteral("xsip"), QStringLiteral("csv"), Qt::CaseInsensitive);
    // The converted file must never replace its source.
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
        name += QStringLiteral(".csv");
    return info.dir().filePath(name);
}

void TImportaMovimentoConverte::Fail(const QString &message)
{
    ++FTotalErros;
    SlErro.append(message);
}

// Once FCancelar is set it stays set until the next ConverterXML, whichever of the two sources
// asked for the cancel.
bool TImportaMovimentoConverte::CheckCancel()
{
    NotifyObservers();
    if (FCancel || FSubjectInfo.UserCanceled)
        FCancelar = true;
    return FCancelar;
}

bool TImportaMovimentoConverte::LoadLines(QStringList &lines)
{
    QFile file(FNomeArquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Não foi possível abrir o arquivo, verifique se o mesmo não está em uso !"));
        return false;
    }
    const bool utf8 = TZNTextFile::DetectEncoding(file) == TTextEncoding::teUtf8;
    QByteArray bytes = file.readAll();
    // A byte order mark would otherwise become part of the first line's text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = utf8 ? QString::fromUtf8(bytes) : TZNTextFile::FromAnsi(bytes);
    // The pair comes first in the pattern, so a "\r\n" counts as one break and not as two with an
    // empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    lines = text.split(lineBreak);
    // A break at the end of the text leaves an empty last piece; it is dropped so that it does not
    // count in the test for fewer than four lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return true;
}

// Cuts between a ">" and a "<" that touch, so "<A><UF>SP</UF><B>" gives "<A>" and "<UF>SP</UF>":
// an element with text stays whole, as ConvertLine needs. False means cancelled.
bool TImportaMovimentoConverte::Recut(QStringList &lines)
{
    const QString text = lines.join(QString());
    lines.clear();
    FSubjectInfo.GlobalPosition = kEtapaCorte;
    FSubjectInfo.Max = static_cast<qint32>(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (i % kProgressEveryCharacters == 0) {
            FSubjectInfo.Position = static_cast<qint32>(i);
            if (CheckCancel())
                return false;
        }
        if (text.at(i) == QLatin1Char('>') && text.at(i + 1) == QLatin1Char('<')) {
            lines.append(text.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    // What follows the last cut is the closing of the root.
    return true;
}

void TImportaMovimentoConverte::ConvertLine(const QStringList &lines, int index, State &state,
                                            QStringList &output) const
{
    const QString line = Normalized(lines.at(index));
    // Tested before the general return for closing tags, which would swallow it and lose the last
    // item's figures. The row is written here without asking Pending.
    if (line.contains(QStringLiteral("</QUADRO"))) {
        state.Emit(output);
        return;
    }
    // The figures of a contract type's last item were written at its quadro's end.
    if (line.contains(QStringLiteral("</FORMACONTRATACAO")))
        return;
    if (line.isEmpty() || line.startsWith(QStringLiteral("</")))
        return;
    // The tags are sought anywhere in the line, and before the item lookup at the end, so
    // structural elements never reach it.
    for (const QString &tag : kSkipTags)
        if (line.contains(tag))
            return;
    if (line.contains(QStringLiteral("<DIA>")))
        state.dia = TagValue(line, QStringLiteral("DIA"));
    else if (line.contains(QStringLiteral("<MES>")))
        state.mes = TagValue(line, QStringLiteral("MES"));
    else if (line.contains(QStringLiteral("<ANO>")))
        state.ano = TagValue(line, QStringLiteral("ANO"));
    else if (line.contains(QStringLiteral("<UF>")))
        state.uf = TagValue(line, QStringLiteral("UF"));
    else if (line.contains(QStringLiteral("<EVENTOS>")))
        state.eventos = ToInteger(ElementValue(line));
    else if (line.contains(QStringLiteral("<BENEFICIARIOS")))
        state.beneficiarios = ToInteger(ElementValue(line));
    else if (line.contains(QStringLiteral("<DESPESAS>")))
        state.despesas = ToDecimalText(ElementValue(line));
    else if (const int contratacao = Codigo(TLayoutImportacao::ElementosContratacao(), line))
        state.contratacao = contratacao;
    else if (const int segmentacao = Codigo(TLayoutImportacao::ElementosSegmentacao(), line);
             segmentacao && !(segmentacao == kHospitalar && index + 1 < lines.size() &&
                              Normalized(lines.at(index + 1)).contains(QStringLiteral("<EVENTOS>"))))
        // "hospitalar" followed by its events is the item of that name, not the segmentation.
        state.segmentacao = segmentacao;
    else {
        // An element that is no known item is ignored. A known one is written in upper case, as
        // the line was normalized.
        const QString name = QString(line).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        if (!FItems.contains(name.toLower()))
            return;
        // The figures gathered so far belong to the previous item, so they are written before the
        // name changes.
        if (state.Pending())
            state.Emit(output);
        state.item = name;
    }
}

bool TImportaMovimentoConverte::ConverterXML()
{
    FCancelar = false;
    FCancel = false;
    FTotalErros = 0;
    SlErro.clear();
    FSubjectInfo = TSubjectInfo();
    FSubjectInfo.GlobalMax = kEtapaLinhas;
    QStringList lines;
    if (!LoadLines(lines))
        return false;
    if (lines.size() < 4 && !Recut(lines))
        return false;
    QStringList output;
    State state;
    FSubjectInfo.GlobalPosition = kEtapaLinhas;
    FSubjectInfo.Max = static_cast<qint32>(lines.size());
    try {
        // Starts at the second line: the first, normally the XML declaration, is not converted. A
        // cancel or an error inside the loop returns before the target is opened.
        for (int i = 1; i < lines.size(); ++i) {
            FSubjectInfo.Position = i;
            if (CheckCancel())
                return false;
            ConvertLine(lines, i, state, output);
        }
    } catch (const Error &error) {
        Fail(error.message());
        return false;
    }
    const QString target = OutputFileName(FNomeArquivo);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing target as it was.
    QSaveFile file(target);
    // The last row also ends with a line break; without rows the file is written empty.
    const QByteArray bytes = TZNTextFile::ToAnsi(output.isEmpty() ? QString() : output.join(kLineBreak) + kLineBreak);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Fail(QStringLiteral("Não foi possível gravar o arquivo ") + target + kLineBreak + file.errorString());
        return false;
    }
    // Changed only after the commit, so a failed or cancelled conversion still names the source.
    FNomeArquivo = target;
    return true;
}

}  // namespace vela
