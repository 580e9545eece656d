#pragma once
// A text file whose lines are records of fields split at a delimiter.
#include "framework/ZNTextFile.h"

#include <QChar>
#include <functional>

namespace vela {

// What the data layer knows of one column, as a layout declaration needs it. The type is
// named as the data layer names it ("ftString", "ftInteger", "ftDecimal", "ftDate").
struct TZNFieldMetadata {
    QString FieldName;
    QString FieldType;
    int Size = 0;
    bool OnlyNumeric = false;
    bool IsRequired = false;
    bool TruncateIfExceedLength = false;
};

// Finds the metadata of a column by name; raises when the name is unknown.
using TZNFieldLookup = std::function<TZNFieldMetadata(const QString &name)>;

class TZNDelimitedTextFile : public TZNTextFile {
public:
    TZNDelimitedTextFile() = default;
    TZNDelimitedTextFile(const QString &FileName, TModeFile Mode) : TZNTextFile(FileName, Mode) {}

    // The next line; split into values() when AutomaticFillFields is set.
    QString ReadLine() override;
    // Writes the text unchanged: fields are not joined here.
    void WriteLine(const QString &value) override { TZNTextFile::WriteLine(value); }
    // Splits Line() into values(). Returns the line, or an empty text when a declared layout
    // meets a line made only of delimiters and blanks.
    QString FillFields();
    // Declares the layout from the data layer's metadata, in the order of `names`.
    void FillTextFieldDef(const TZNFieldLookup &FieldList, const QStringList &names);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar delimiter) { FDelimiter = delimiter; }
    QStringList &values() { return FValues; }
    int FieldsCount() const { return FFieldsCount; }
    void SetFieldsCount(int count) { FFieldsCount = count; }
    bool AutomaticFillFields() const { return FAutomaticFillFields; }
    void SetAutomaticFillFields(bool fill) { FAutomaticFillFields = fill; }
    TTextFieldDef &fieldDefs() { return FFieldDefs; }

private:
    void SplitFields(const QString &text);

    QChar FDelimiter = QLatin1Char(';');
    QStringList FValues;
    int FFieldsCount = 0;
    bool FAutomaticFillFields = true;
    TTextFieldDef FFieldDefs;
};

}  // namespace vela
