/*
 * Reads and writes text files line by line in UTF-8 or Windows-1252, and checks the values of a
 * record against field definitions. Open picks the encoding and resets the counters, and from then
 * on ReadLine decodes and WriteLine encodes with that choice, so Open must succeed before either
 * moves data. ReadLine also drives the line number and the progress estimate. Validate is separate
 * from the file: it checks a value list by position, writes normalised values back into it and
 * gathers messages in FAlertList.
 */
#include "framework/ZNTextFile.h"

#include "framework/Errors.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace vela {
namespace {

const char *const kAnsiCodeSet = "WINDOWS-1252";

// One iconv descriptor per direction and thread; conversions reset it before use.
class IconvHandle {
public:
    // A failed iconv_open is kept as the handle -1 and raised only when get() is called, since
    // pure ASCII text never needs a descriptor.
    IconvHandle(const char *to, const char *from) : FHandle(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (FHandle != reinterpret_cast<iconv_t>(-1))
            iconv_close(FHandle);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    iconv_t get() const
    {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw Error(QStringLiteral("Conversão de caracteres indisponível: ") + QLatin1String(kAnsiCodeSet));
        // The call with null buffers returns the descriptor to its initial state, so a conversion
        // abandoned by an exception leaves nothing behind for the next one.
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        return FHandle;
    }

private:
    iconv_t FHandle;
};

bool IsAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
int Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Validates UTF-8 across chunks of one file.
class Utf8Validator {
public:
    void Feed(const QByteArray &bytes)
    {
        for (const char c : bytes) {
            if (!FValid)
                return;
            Step(static_cast<unsigned char>(c));
        }
    }
    // A sequence still pending at the end of the file counts as invalid. Plain ASCII gives false
    // as well, because it reads the same in both encodings.
    bool ValidWithNonAscii() const { return FValid && FPending == 0 && FNonAscii; }

private:
    void Step(unsigned char b)
    {
        if (FPending > 0) {
            // FLow and FHigh are narrowed only for the second byte of a sequence; once that is
            // checked they return to the general continuation range 80 to BF.
            const bool inRange = b >= FLow && b <= FHigh;
            FValid = inRange;
            FLow = 0x80;
            FHigh = 0xBF;
            --FPending;
            return;
        }
        if (b < 0x80)
            return;
        FNonAscii = true;
        // C0 and C1 could only start overlong forms, bytes above F4 would pass U+10FFFF, and 80 to
        // BF cannot start a sequence.
        if (b < 0xC2 || b > 0xF4) {
            FValid = false;
            return;
        }
        FPending = Utf8SequenceLength(b) - 1;
        // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
        FLow = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
        // ED A0 80 would be a surrogate: after ED the upper limit is 9F, so A0 fails.
        FHigh = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    }

    bool FValid = true;
    bool FNonAscii = false;
    int FPending = 0;
    unsigned char FLow = 0x80;
    unsigned char FHigh = 0xBF;
};

// Counts each character up to the space as blank, so tabs and control characters do not make a
// line filled.
bool IsBlankLine(const QString &line)
{
    for (const QChar c : line)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}

// Accepts ASCII digits alone; signs, blanks and an empty text fail.
bool OnlyDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

QByteArray TZNTextFile::ToAnsi(const QString &text)
{
    QByteArray input = text.toUtf8();
    if (IsAscii(input))
        return input;
    thread_local IconvHandle handle(kAnsiCodeSet, "UTF-8");
    iconv_t cd = handle.get();
    // The input size is enough room: a Windows-1252 character takes one byte, and its UTF-8 form
    // takes at least one.
    QByteArray output(input.size(), Qt::Uninitialized);
    char *in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    char *out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    // iconv moves the pointers and counts past what it converted, so after an error the input
    // pointer stands on the offending character. The loop replaces that character and resumes
    // behind it.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw Error(QStringLiteral("Falha na conversão de caracteres para ") + QLatin1String(kAnsiCodeSet));
        // A character without a Windows-1252 byte: write "?" and skip its UTF-8 sequence.
        // The five control characters that FromAnsi gives for the undefined bytes go back
        // to those bytes.
        const size_t skip = std::min<size_t>(Utf8SequenceLength(static_cast<unsigned char>(*in)), inLeft);
        // U+0081 is C2 81 in UTF-8, so the second byte is already the byte to write.
        const bool undefinedByte = skip == 2 && static_cast<unsigned char>(in[0]) == 0xC2 &&
                                   std::memchr("\x81\x8D\x8F\x90\x9D", in[1], 5) != nullptr;
        *out++ = undefinedByte ? in[1] : '?';
        --outLeft;
        in += skip;
        inLeft -= skip;
    }
    output.truncate(static_cast<int>(out - output.data()));
    return output;
}

QString TZNTextFile::FromAnsi(const QByteArray &bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    thread_local IconvHandle handle("UTF-8", kAnsiCodeSet);
    iconv_t cd = handle.get();
    QByteArray input = bytes;
    // Three bytes per input byte cover the worst case: the euro sign, 80 in Windows-1252, becomes
    // E2 82 AC.
    QByteArray output(input.size() * 3, Qt::Uninitialized);
    char *in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    char *out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw Error(QStringLiteral("Falha na conversão de caracteres de ") + QLatin1String(kAnsiCodeSet));
        // The five undefined bytes read as the control characters of the same number, as
        // Windows does; each takes two UTF-8 bytes, within the room reserved above.
        const QByteArray control = QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(*in)))).toUtf8();
        for (const char c : control)
            *out++ = c;
        outLeft -= static_cast<size_t>(control.size());
        ++in;
        --inLeft;
    }
    output.truncate(static_cast<int>(out - output.data()));
    return QString::fromUtf8(output);
}

TTextEncoding TZNTextFile::DetectEncoding(QFile &file)
{
    // The scan moves through the file, so the position is saved here and restored before
    // returning.
    const qint64 start = file.pos();
    file.seek(0);
    TTextEncoding encoding = TTextEncoding::teAnsi;
    if (file.peek(2) == QByteArrayLiteral("\xEF\xBB")) {
        encoding = TTextEncoding::teUtf8;
    } else {
        // The validator keeps its state between blocks of 1 MiB, so a sequence split across two
        // blocks is still recognised. Without a byte-order mark, UTF-8 is chosen only when the
        // entire file is valid and holds a non-ASCII character.
        Utf8Validator validator;
        while (!file.atEnd())
            validator.Feed(file.read(1 << 20));
        if (validator.ValidWithNonAscii())
            encoding = TTextEncoding::teUtf8;
    }
    file.seek(start);
    return encoding;
}

TZNTextFile::TZNTextFile() = default;

TZNTextFile::TZNTextFile(const QString &FileName, TModeFile Mode) : FFileName(FileName), FMode(Mode) {}

TZNTextFile::~TZNTextFile() { Close(); }

QString TZNTextFile::OpenErrorCaption() { return QStringLiteral("Não foi possível abrir o arquivo"); }

// A missing file raises an exception in read mode, whereas a file that exists but cannot be opened
// returns false and leaves the reason in FOpenError. Callers have to handle both.
bool TZNTextFile::Open()
{
    // Closing first lets the same object be opened again.
    Close();
    FOpenError.clear();
    if (FMode == TModeFile::tmfOpenRead && !QFileInfo::exists(FFileName))
        throw FileError(QStringLiteral("O arquivo não existe ") + FFileName, QStringLiteral("Exception"));
    FBytesRead = 0;
    FBytesFile = static_cast<double>(QFileInfo(FFileName).size());
    FCurrentLineNumber = 0;
    FFile.setFileName(FFileName);
    bool opened = false;
    if (FMode == TModeFile::tmfOpenRead) {
        opened = FFile.open(QIODevice::ReadOnly);
        if (opened) {
            FEncoding = DetectEncoding(FFile);
            // Skips the byte-order mark, which would otherwise become part of the first line's
            // text.
            if (FFile.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF"))
                FFile.seek(3);
        }
    } else {
        // Only a byte-order mark can make a file that is about to be emptied UTF-8.
        QFile existing(FFileName);
        // The mark has to be read before the truncating open below erases it; it is then written
        // back so that the new content keeps the encoding.
        FEncoding = existing.open(QIODevice::ReadOnly) && existing.peek(2) == QByteArrayLiteral("\xEF\xBB")
                        ? TTextEncoding::teUtf8
                        : TTextEncoding::teAnsi;
        const QIODevice::OpenMode mode = FMode == TModeFile::tmfOpenWrite ? QIODevice::WriteOnly : QIODevice::ReadWrite;
        opened = FFile.open(mode | QIODevice::Truncate);
        if (opened && FEncoding == TTextEncoding::teUtf8)
            FFile.write("\xEF\xBB\xBF");
    }
    if (!opened) {
        FOpenError = QStringLiteral("Não foi possível abrir o arquivo. Verifique se ele não está aberto.") +
                     kLineBreak + kLineBreak + QStringLiteral("Arquivo: ") + FFileName + kLineBreak +
                     FFile.errorString();
        FHasError = true;
        return false;
    }
    return true;
}

// A file that is not open counts as ended, so ReadLine on it returns an empty text instead of
// reading.
bool TZNTextFile::Eof() const { return !FFile.isOpen() || FFile.atEnd(); }

QString TZNTextFile::Decode(const QByteArray &bytes) const
{
    return FEncoding == TTextEncoding::teUtf8 ? QString::fromUtf8(bytes) : FromAnsi(bytes);
}

QString TZNTextFile::ReadPhysicalLine()
{
    // Room for the longest line and its CR LF: a read that stops short of a line break
    // before the end of the file met a longer line.
    QByteArray bytes = FFile.readLine(kMaxLineBytes + 2);
    if (FFile.error() != QFileDevice::NoError)
        throw FileError(FFile.errorString(), QStringLiteral("EInOutError"));
    // A last line without a line break is accepted because the file is then at its end. The
    // counter is raised only after a successful read, hence the + 1 in the error.
    if (!bytes.endsWith('\n') && !FFile.atEnd())
        throw TLinhaLongaError(FCurrentLineNumber + 1);
    // The line feed goes first and then the carriage return before it, so CR LF and bare LF
    // endings give the same text.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return Decode(bytes);
}

QString TZNTextFile::ReadLine()
{
    QString text;
    // Skipped lines still count, so FCurrentLineNumber stays the physical line number. If the file
    // ends while blank lines are being skipped, the last of them is returned, so a blank result
    // remains possible with FSkipBlankLines set.
    while (!Eof()) {
        text = ReadPhysicalLine();
        // The 2 stands for the line break, which ReadPhysicalLine has already removed.
        FBytesRead += text.size() + 2;
        ++FCurrentLineNumber;
        if (FFirstLineIsHeader && FCurrentLineNumber == 1) {
            // Clearing the text keeps the header from being returned when the file holds nothing
            // else.
            text.clear();
            continue;
        }
        if (FSkipBlankLines && IsBlankLine(text))
            continue;
        break;
    }
    FLine = text;
    return text;
}

void TZNTextFile::WriteLine(const QString &value)
{
    const QString line = value + kLineBreak;
    const QByteArray bytes = FEncoding == TTextEncoding::teUtf8 ? line.toUtf8() : ToAnsi(line);
    // A partial write is treated as a failure too, as is a file that is not open.
    if (!FFile.isOpen() || FFile.write(bytes) != bytes.size())
        throw FileError(FFile.errorString(), QStringLiteral("EInOutError"));
}

int TZNTextFile::GetReadParcent() const
{
    // Avoids a division by zero for an empty file or one not yet opened.
    if (FBytesFile <= 0)
        return 0;
    // Characters are counted against bytes, so the estimate can pass the end of the file.
    return std::min(100, static_cast<int>(FBytesRead / FBytesFile * 100));
}

void TZNTextFile::Close()
{
    if (FFile.isOpen())
        FFile.close();
}

// Brings a number to the Brazilian form with a decimal comma and no thousands separators. The last
// separator is taken as the decimal one: 1,234.5 becomes 1234,5 and 1.234,567 becomes 1234,56,
// while 1234 becomes 1234,00.
QString TZNTextFile::CorrectDecimal(const QString &value)
{
    QString text = value;
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(',')))
        text += QStringLiteral(".00");
    const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(',')));
    if (text.at(separator) == QLatin1Char(',')) {
        text.remove(QLatin1Char('.'));
    } else {
        text.remove(QLatin1Char(','));
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Keeps the comma and at most two decimals; further digits are cut, not rounded.
    text.truncate(comma + 3);
    text.remove(QLatin1Char(' '));
    bool ok = false;
    // The converted number is not used; the call only tests the syntax, and a text that fails it,
    // such as one with a sign between digits, yields 0.
    QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text, &ok);
    return ok ? text : QStringLiteral("0");
}

bool TZNTextFile::CheckInteger(QString &value, const TTextField &field)
{
    // The trimmed text goes back to the caller through the reference, also when the check fails.
    value = value.trimmed();
    if (OnlyDigits(value))
        return true;
    FAlertList.AddError(QStringLiteral("O campo  ") + field.FFieldName +
                        QStringLiteral(" deve conter somente números de 0 a 9.") + kLineBreak +
                        QStringLiteral("Valor informado: ") + value);
    return false;
}

bool TZNTextFile::CheckDecimal(QString &value, const TTextField &field)
{
    // Separators and signs are removed from a copy just for the digit test; their placement is
    // left to CorrectDecimal.
    QString digits = value;
    for (const QChar sign : {QLatin1Char(','), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('+')})
        digits.remove(sign);
    if (!OnlyDigits(digits.trimmed())) {
        FAlertList.AddError(QStringLiteral("O campo  ") + field.FFieldName +
                            QStringLiteral(" deve conter somente números de 0 a 9") + kLineBreak +
                            QStringLiteral("Valor informado:  ") + value);
        return false;
    }
    value = CorrectDecimal(value);
    return true;
}

bool TZNTextFile::CheckString(QString &value, const TTextField &field)
{
    if (field.FOnlyNumeric && !OnlyDigits(value)) {
        FAlertList.AddError(QStringLiteral("O campo  ") + field.FFieldName +
                            QStringLiteral(" deve conter apenas caracteres alfanuméricos.") + kLineBreak +
                            QStringLiteral("Informado: ") + value);
        return false;
    }
    // A text that is too long passes unchanged unless the field asks for truncation. A truncated
    // one returns false although it adds only a warning, and so makes the result of Validate
    // false.
    if (value.size() <= field.FFieldLen || !field.FTruncateIfExceedLength)
        return true;
    const QString kept = value.left(field.FFieldLen);
    FAlertList.AddWarning(QStringLiteral("O valor informado para o campo  ") + field.FFieldName +
                          QStringLiteral(" contém um tamanho maior que o permitido. Portanto será considerado "
                                         "somente até o tamanho máximo permitido.") +
                          kLineBreak + QStringLiteral("Informado: ") + value + QStringLiteral("    considerado: ") +
                          kept);
    value = kept;
    return false;
}

bool TZNTextFile::Validate(QStringList &values, const TTextFieldDef &fieldDefs)
{
    // The alerts describe one call only; those of the previous record are dropped here.
    FAlertList.Clear();
    bool result = true;
    // A failed field does not stop the loop, so one call collects the messages of the entire
    // record.
    for (size_t i = 0; i < fieldDefs.Fields.size(); ++i) {
        const TTextField &field = *fieldDefs.Fields[i];
        const auto index = static_cast<qsizetype>(i);
        // A record shorter than the layout reads as empty text for its missing positions.
        QString value = values.value(index);
        // An optional field left blank skips its type check and keeps its original text.
        if (!field.FIsRequired && value.trimmed().isEmpty())
            continue;
        bool ok = true;
        switch (field.FFieldType) {
        case TTextFieldType::ftInteger:
            ok = CheckInteger(value, field);
            break;
        case TTextFieldType::ftDecimal:
            ok = CheckDecimal(value, field);
            break;
        case TTextFieldType::ftDate:
            ok = IsValidDate(value, field);
            break;
        case TTextFieldType::ftString:
            ok = CheckString(value, field);
            break;
        }
        result = result && ok;
        // Corrected values replace the originals, but missing positions are not added, so the list
        // keeps its length.
        if (index < values.size())
            values[index] = value;
    }
    return result;
}

bool TZNTextFile::IsValidDate(const QString &value, const TTextField &field)
{
    if (value.trimmed().isEmpty())
        return true;
    // One or two digits are accepted for day and month, so 5/3/2014 and 05/03/2014 are the same
    // date. The year needs four digits and must be 1900 or later.
    const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("d/M/yyyy"));
    if (date.isValid() && date.year() >= 1900)
        return true;
    FAlertList.AddError(QStringLiteral("O campo  ") + field.FFieldName +
                        QStringLiteral(" não contém uma data válida.") + kLineBreak +
                        QStringLiteral("Valor informado: ") + value);
    return false;
}

}  // namespace vela
