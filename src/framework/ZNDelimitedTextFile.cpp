/*
 * Reads a text line as a record: the base class fetches the line, and FillFields splits it into
 * the value list, either straight after a read or when called directly. Declaring a layout from
 * column metadata also sets the field count, and that count decides whether FillFields drops
 * surplus empty values and empties the text of blank records. With a count of zero neither
 * adjustment is made.
 */
#include "framework/ZNDelimitedTextFile.h"

#include "framework/Errors.h"

namespace vela {
namespace {

const QChar kQuote = QLatin1Char('"');

TTextFieldType TextTypeOf(const TZNFieldMetadata &field)
{
    if (field.FieldType == QStringLiteral("ftString"))
        return TTextFieldType::ftString;
    if (field.FieldType == QStringLiteral("ftInteger"))
        return TTextFieldType::ftInteger;
    if (field.FieldType == QStringLiteral("ftDecimal"))
        return TTextFieldType::ftDecimal;
    if (field.FieldType == QStringLiteral("ftDate"))
        return TTextFieldType::ftDate;
    throw Error(QStringLiteral("O campo ") + field.FieldName + QStringLiteral(" do tipo ") + field.FieldType +
                QStringLiteral(" não pode ser usado em um arquivo texto."));
}

}  // namespace

QString TZNDelimitedTextFile::ReadLine()
{
    FLine = TZNTextFile::ReadLine();
    return FAutomaticFillFields ? FillFields() : FLine;
}

void TZNDelimitedTextFile::SplitFields(const QString &text)
{
    FValues.clear();
    if (text.isEmpty())
        return;
    QString value;
    qsizetype i = 0;
    // Running one step past the last character lets the final field be stored too, so a;b; gives
    // three values, the last one empty.
    while (i <= text.size()) {
        if (i == text.size() || text.at(i) == FDelimiter) {
            FValues.append(value);
            value.clear();
            ++i;
            continue;
        }
        if (value.isEmpty() && text.at(i) == kQuote && (i == 0 || text.at(i - 1) == FDelimiter)) {
            // A quoted field: the delimiter does not split it and "" stands for one quote.
            // A quote left open takes the rest of the line.
            for (++i; i < text.size(); ++i) {
                if (text.at(i) != kQuote) {
                    value += text.at(i);
                } else if (i + 1 < text.size() && text.at(i + 1) == kQuote) {
                    value += kQuote;
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        value += text.at(i++);
    }
}

QString TZNDelimitedTextFile::FillFields()
{
    QString text = FLine;
    QString fields = text;
    // A line wrapped whole in one pair of quotes loses them before the split, so "a;b" gives a and
    // b. Further quotes inside mean the fields are quoted one by one, and the line is split as it
    // stands.
    if (fields.size() >= 2 && fields.startsWith(kQuote) && fields.endsWith(kQuote)) {
        const QString inner = fields.mid(1, fields.size() - 2);
        if (!inner.contains(kQuote))
            fields = inner;
    }
    SplitFields(fields);
    if (FFieldsCount > 0) {
        // With three declared fields, a;b;c;; loses its two trailing empty values, while a;b;c;d
        // keeps all four.
        while (FValues.size() > FFieldsCount && FValues.constLast().isEmpty())
            FValues.removeLast();
        // Only the returned text is emptied; FLine and the split values stay as they are.
        if (QString(text).remove(FDelimiter).trimmed().isEmpty())
            text.clear();
    }
    return text;
}

void TZNDelimitedTextFile::FillTextFieldDef(const TZNFieldLookup &FieldList, const QStringList &names)
{
    FFieldDefs.Fields.clear();
    FFieldsCount = 0;
    for (const QString &name : names) {
        const TZNFieldMetadata metadata = FieldList(name);
        auto field =
            std::make_unique<TTextField>(metadata.FieldName, TextTypeOf(metadata), metadata.Size, metadata.OnlyNumeric);
        field->FIsRequired = metadata.IsRequired;
        field->FTruncateIfExceedLength = metadata.TruncateIfExceedLength;
        FFieldDefs.Fields.push_back(std::move(field));
        ++FFieldsCount;
    }
}

}  // namespace vela
