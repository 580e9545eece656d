#pragma once
// Line reader and writer for plain text files, with the layout of a delimited record
// and its validation. Files are UTF-8 (with or without byte-order mark) or Windows-1252.
#include "framework/AlertList.h"
#include "framework/Errors.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vela {

enum class TTextFieldType { ftString = 0, ftDate = 1, ftDecimal = 2, ftInteger = 3 };
enum class TModeFile { tmfOpenRead = 0, tmfOpenWrite = 1, tmfOpenReadWrite = 2 };
enum class TTextEncoding { teAnsi, teUtf8 };

// A line longer than TZNTextFile::kMaxLineBytes: no text file of this program has one, so
// the file is refused instead of being loaded whole.
class TLinhaLongaError : public FileError {
public:
    explicit TLinhaLongaError(int line)
        : FileError(QStringLiteral("A linha ") + QString::number(line) +
                        QStringLiteral(" do arquivo é longa demais (mais de ") + QString::number(TLinhaLongaLimite) +
                        QStringLiteral(" bytes); o arquivo não foi lido."),
                    QStringLiteral("EInOutError")),
          FLine(line)
    {
    }
    int Line() const { return FLine; }
    static constexpr qint64 TLinhaLongaLimite = 1 << 20;

private:
    int FLine;
};

// One column of a delimited layout.
class TTextField {
public:
    TTextField(const QString &FieldName, TTextFieldType FieldType, int FieldLen, bool OnlyNumeric)
        : FFieldName(FieldName), FFieldType(FieldType), FFieldLen(FieldLen), FOnlyNumeric(OnlyNumeric)
    {
    }

    QString FFieldName;
    TTextFieldType FFieldType;
    int FFieldLen;
    QString FFieldHeader;
    bool FOnlyNumeric;
    bool FIsRequired = false;
    bool FTruncateIfExceedLength = false;
};

// The layout: an owning, ordered list of column definitions.
struct TTextFieldDef {
    std::vector<std::unique_ptr<TTextField>> Fields;
};

class TZNTextFile {
public:
    TZNTextFile();
    TZNTextFile(const QString &FileName, TModeFile Mode);
    virtual ~TZNTextFile();
    TZNTextFile(const TZNTextFile &) = delete;
    TZNTextFile &operator=(const TZNTextFile &) = delete;

    // Opens according to Mode. A missing file in read mode raises "O arquivo não existe ";
    // any other failure returns false and leaves its text in GetOpenError().
    bool Open();
    // True when no further line can be read.
    bool Eof() const;
    virtual QString ReadLine();
    // Writes the value and CR LF.
    virtual void WriteLine(const QString &value);
    // Estimated percentage read (characters of the lines read against the size in bytes).
    int GetReadParcent() const;
    // Physical lines read so far: after ReadLine, the 1-based number of the line returned.
    int GetCurrentLineNumber() const { return FCurrentLineNumber; }
    TZNAlertList &GetAlertList() { return FAlertList; }
    // Checks one record against a layout; changed values are written back into `values`.
    bool Validate(QStringList &values, const TTextFieldDef &fieldDefs);
    void Close();

    // The caption and text of the warning shown when Open returns false.
    static QString OpenErrorCaption();
    const QString &GetOpenError() const { return FOpenError; }

    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &name) { FFileName = name; }
    int MaxLine() const { return FMaxLine; }
    bool HasError() const { return FHasError; }
    TModeFile Mode() const { return FMode; }
    void SetMode(TModeFile mode) { FMode = mode; }
    bool SkipBlankLines() const { return FSkipBlankLines; }
    void SetSkipBlankLines(bool skip) { FSkipBlankLines = skip; }
    bool FirstLineIsHeader() const { return FFirstLineIsHeader; }
    void SetFirstLineIsHeader(bool header) { FFirstLineIsHeader = header; }
    const QString &Line() const { return FLine; }
    TTextEncoding Encoding() const { return FEncoding; }

    // Windows-1252 text; characters it cannot represent become "?".
    static QByteArray ToAnsi(const QString &text);
    static QString FromAnsi(const QByteArray &bytes);
    // The encoding of a file's bytes: UTF-8 with a byte-order mark, or valid UTF-8 holding
    // non-ASCII bytes; Windows-1252 otherwise.
    static TTextEncoding DetectEncoding(QFile &file);
    // A decimal written with either separator as "1234,56": the last "." or "," is the
    // decimal separator, at most two decimals are kept (cut, not rounded); "0" when the
    // result is not a number.
    static QString CorrectDecimal(const QString &value);

    // Longest physical line read, in bytes. A longer line stops the reading with
    // TLinhaLongaError before more than this much of it is held in memory.
    static constexpr qint64 kMaxLineBytes = TLinhaLongaError::TLinhaLongaLimite;

protected:
    QString FLine;

private:
    QString ReadPhysicalLine();
    QString Decode(const QByteArray &bytes) const;
    bool CheckInteger(QString &value, const TTextField &field);
    bool CheckDecimal(QString &value, const TTextField &field);
    bool CheckString(QString &value, const TTextField &field);
    bool IsValidDate(const QString &value, const TTextField &field);

    QString FFileName;
    int FMaxLine = 0;
    bool FHasError = false;
    int FCurrentLineNumber = 0;
    double FBytesFile = 0;
    double FBytesRead = 0;
    TModeFile FMode = TModeFile::tmfOpenRead;
    TZNAlertList FAlertList;
    bool FSkipBlankLines = false;
    bool FFirstLineIsHeader = false;
    TTextEncoding FEncoding = TTextEncoding::teAnsi;
    QString FOpenError;
    QFile FFile;
};

}  // namespace vela
