// The line reader: encodings, line ends, header and blank lines, progress, open failures,
// writing, and record validation.
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "framework/ZNTextFile.h"

#include <QFile>

namespace vela {
namespace {

class ZNTextFileTest : public ::testing::Test {
protected:
    // The bytes go out untouched, so each case controls its own line ends and encoding. The QFile
    // closes on return, before a reader opens the path. The name parameter lets one test keep two
    // files side by side.
    QString Write(const QByteArray &bytes, const QString &name = QStringLiteral("dados.txt"))
    {
        const QString path = home.Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Every line ReadLine returns until the end, with its physical line number.
    static QList<QPair<QString, int>> ReadAll(TZNTextFile &file)
    {
        QList<QPair<QString, int>> lines;
        // Eof is asked before each read, so an empty file gives an empty list.
        while (!file.Eof()) {
            const QString line = file.ReadLine();
            // The number is taken after the read, because one call can pass over a header or blank
            // lines and move it by more than one.
            lines.append({line, file.GetCurrentLineNumber()});
        }
        return lines;
    }

    test::TempHome home;
};

TEST_F(ZNTextFileTest, EncodingAndLineEndsAreDetected)
{
    // A UTF-8 mark decides at once and is not part of the first line. Without it, bytes that form
    // valid UTF-8 beyond plain ASCII count as UTF-8, and the rest as ANSI, including plain ASCII,
    // an empty file and a sequence cut short at the end ("A" and C3). The mark's literal is split
    // before "A" because a hex escape would swallow that letter as another digit.
    const struct {
        QByteArray bytes;
        QStringList lines;
        TTextEncoding encoding;
    } cases[] = {
        {QByteArrayLiteral("\xEF\xBB\xBF"
                           "A\xC3\xA7\xC3\xA3o\r\nb"),
         {QStringLiteral("Ação"), QStringLiteral("b")},
         TTextEncoding::teUtf8},
        {QByteArrayLiteral("A\xC3\xA7\xC3\xA3o\nb\n"),
         {QStringLiteral("Ação"), QStringLiteral("b")},
         TTextEncoding::teUtf8},
        {QByteArrayLiteral("A\xE7\xE3o\r\n\x80 5"),
         {QStringLiteral("Ação"), QStringLiteral("€ 5")},
         TTextEncoding::teAnsi},
        {QByteArrayLiteral("ok\r\nA\xC3"), {QStringLiteral("ok"), QStringLiteral("AÃ")}, TTextEncoding::teAnsi},
        {QByteArrayLiteral("a\r\nb\nc\r\n"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         TTextEncoding::teAnsi},
        {QByteArray(), {}, TTextEncoding::teAnsi},
    };
    for (const auto &c : cases) {
        TZNTextFile file(Write(c.bytes), TModeFile::tmfOpenRead);
        ASSERT_TRUE(file.Open());
        // The encoding is already settled by Open, before the first line is read.
        EXPECT_EQ(file.Encoding(), c.encoding) << c.bytes.toHex().toStdString();
        QStringList lines;
        for (const auto &line : ReadAll(file))
            lines.append(line.first);
        EXPECT_EQ(lines, c.lines) << c.bytes.toHex().toStdString();
    }
}

TEST_F(ZNTextFileTest, HeaderAndBlankLinesAreSkippedButCounted)
{
    const struct {
        QByteArray bytes;
        bool header;
        bool skipBlank;
        std::vector<std::pair<const char *, int>> lines;
    } cases[] = {
        {"cab\r\n\r\n \t\r\ndado1\r\n\r\ndado2", true, true, {{"dado1", 4}, {"dado2", 6}}},
        {"\r\nx", true, false, {{"x", 2}}},
        {"\r\n\r\nx", false, true, {{"x", 3}}},
        {"\r\n\r\nx", false, false, {{"", 1}, {"", 2}, {"x", 3}}},
        // Blank lines at the end: the last one read is what the call returns.
        {"a\r\n\r\n  \r\n", false, true, {{"a", 1}, {"  ", 3}}},
        {"cab", true, false, {{"", 1}}},
    };
    for (const auto &c : cases) {
        TZNTextFile file(Write(c.bytes), TModeFile::tmfOpenRead);
        // Both options are set before Open, so they already hold for the first line.
        file.SetFirstLineIsHeader(c.header);
        file.SetSkipBlankLines(c.skipBlank);
        ASSERT_TRUE(file.Open());
        QList<QPair<QString, int>> expected;
        for (const auto &[text, number] : c.lines)
            expected.append({QString::fromUtf8(text), number});
        EXPECT_EQ(ReadAll(file), expected) << c.bytes.toStdString();
    }
}

TEST_F(ZNTextFileTest, PercentageCountsCharactersAndTwoForEachLineEnd)
{
    // The file has 32 bytes: 4 + 2, 4 + 2, and 20 in a last line with no line end.
    TZNTextFile file(Write("abcd\r\nefgh\r\nijklmnopqrstuvwxyz12"), TModeFile::tmfOpenRead);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.GetReadParcent(), 0);
    file.ReadLine();
    EXPECT_EQ(file.GetReadParcent(), 18);  // 6 of 32, truncated
    file.ReadLine();
    // 12 of 32 is 37.5, truncated like the value before it.
    EXPECT_EQ(file.GetReadParcent(), 37);
    file.ReadLine();
    EXPECT_EQ(file.GetReadParcent(), 100);  // 34 estimated of 32: never past the end
}

TEST_F(ZNTextFileTest, MissingFileInReadModeRaises)
{
    const QString path = home.Path(QStringLiteral("falta.txt"));
    TZNTextFile file(path, TModeFile::tmfOpenRead);
    try {
        // A missing file in read mode throws, unlike the failed opening for writing in the next
        // test, which returns false and keeps a text to show.
        file.Open();
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("O arquivo não existe ") + path);
    }
}

TEST_F(ZNTextFileTest, OpenFailureReturnsFalseWithTheWarningText)
{
    // The folder "nao" does not exist, so the file cannot be created there.
    const QString path = home.Path(QStringLiteral("nao/existe.txt"));
    TZNTextFile file(path, TModeFile::tmfOpenWrite);
    EXPECT_FALSE(file.Open());
    // Just the beginning is compared, since the text after the path can vary with the system.
    EXPECT_TRUE(file.GetOpenError().startsWith(
        QStringLiteral("Não foi possível abrir o arquivo. Verifique se ele não está aberto.\r\n\r\nArquivo: ") + path +
        QStringLiteral("\r\n")));
    EXPECT_GT(file.GetOpenError().size(), 90);
    EXPECT_EQ(TZNTextFile::OpenErrorCaption(), QStringLiteral("Não foi possível abrir o arquivo"));
}

TEST_F(ZNTextFileTest, WritingReplacesTheFileWithCrLfLines)
{
    // The file starts with old content, so the byte comparison also proves that opening for
    // writing discards it.
    const QString ansi = Write("antigo conteudo\r\n");
    {
        TZNTextFile file(ansi, TModeFile::tmfOpenWrite);
        ASSERT_TRUE(file.Open());
        file.WriteLine(QStringLiteral("Ação"));
        file.WriteLine(QStringLiteral("x\u2713"));
    }
    // The check mark does not exist in the Windows code page and is written as "?". The bytes are
    // read after the inner block has destroyed the writer, which completes the file.
    EXPECT_EQ(test::FileBytes(ansi), QByteArrayLiteral("A\xE7\xE3o\r\nx?\r\n"));
    // A file that begins with the UTF-8 mark stays UTF-8.
    const QString utf8 = Write("\xEF\xBB\xBFvelho\r\n", QStringLiteral("u.txt"));
    {
        // The read and write mode also replaces the content and does not append. The mark found in
        // the old file is written again ahead of the new line.
        TZNTextFile file(utf8, TModeFile::tmfOpenReadWrite);
        ASSERT_TRUE(file.Open());
        file.WriteLine(QStringLiteral("Ação"));
    }
    EXPECT_EQ(test::FileBytes(utf8), QByteArrayLiteral("\xEF\xBB\xBF"
                                                       "A\xC3\xA7\xC3\xA3o\r\n"));
}

TEST_F(ZNTextFileTest, WritingAClosedFileRaises)
{
    TZNTextFile file(home.Path(QStringLiteral("x.txt")), TModeFile::tmfOpenWrite);
    // WriteLine needs a successful Open first; without one it throws instead of dropping the text.
    EXPECT_THROW(file.WriteLine(QStringLiteral("a")), FileError);
}

TEST(ZNTextFileCodec, WindowsCodePageRoundTrip)
{
    QString all;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        all += TZNTextFile::FromAnsi(QByteArray(1, static_cast<char>(byte)));
    // Each of the 224 bytes must decode to exactly one QChar, including those to which the code
    // page assigns no character.
    EXPECT_EQ(all.size(), 0xFF - 0x20 + 1);
    EXPECT_EQ(TZNTextFile::FromAnsi("\x80\x8A\x9F\xC7"), QStringLiteral("€ŠŸÇ"));
    QByteArray bytes;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        bytes += static_cast<char>(byte);
    // Going back must restore each byte, so the unassigned ones need distinct characters of their
    // own and cannot share a replacement.
    EXPECT_EQ(TZNTextFile::ToAnsi(TZNTextFile::FromAnsi(bytes)), bytes);
    // The emoji takes two QChars, a surrogate pair, but counts as one character and gives a single
    // "?".
    EXPECT_EQ(TZNTextFile::ToAnsi(QStringLiteral("a\U0001F600b")), QByteArrayLiteral("a?b"));
}

TEST(ZNTextFileDecimal, CorrectDecimalNormalises)
{
    // When both separators appear, the later one marks the decimals and the other is dropped.
    // Decimals past the second are cut and not rounded, so ",567" gives ",56". A whole number
    // gains ",00", a single decimal stays single, and text that cannot be read as a number gives
    // "0".
    const QPair<const char *, const char *> cases[] = {
        {"1.234,567", "1234,56"}, {"1,234.5", "1234,5"}, {"12", "12,00"}, {"-5", "-5,00"},
        {"12 345,6", "12345,6"},  {"0,5", "0,5"},        {"1.2.3", "0"},  {"abc", "0"}};
    for (const auto &[input, output] : cases)
        EXPECT_EQ(TZNTextFile::CorrectDecimal(QString::fromUtf8(input)), QString::fromUtf8(output)) << input;
}

// One row for a layout with a single column: its rules, the value given, and what Validate should
// return, leave in the list and report.
struct ValidateCase {
    TTextFieldType type;
    int length;
    bool onlyNumeric;
    bool required;
    bool truncate;
    QString value;
    bool ok;
    // The expected value after the call, because Validate corrects the list in place.
    QString stored;
    QString alert;  // empty: none
    TAlertType alertType = TAlertType::atError;
};

TEST(ZNTextFileValidate, EachColumnRule)
{
    const QString lb = QStringLiteral("\r\n");
    // A blank passes in an optional integer column but fails in a required one, while a required
    // date accepts an empty text. 01/01/1899 is a real date and is still refused, unlike
    // 31/02/2014, which does not exist. Text longer than its column passes unchanged unless
    // truncation is on; then it is cut from 12 to 10 characters, and the call returns false
    // although the alert is just a warning.
    const ValidateCase cases[] = {
        {TTextFieldType::ftInteger, 0, false, false, false, QStringLiteral("  "), true, QStringLiteral("  "), {}},
        {TTextFieldType::ftInteger, 0, false, true, false, QString(), false, QString(),
         QStringLiteral("O campo  col deve conter somente números de 0 a 9.") + lb +
             QStringLiteral("Valor informado: ")},
        {TTextFieldType::ftInteger, 0, false, true, false, QStringLiteral(" 12 "), true, QStringLiteral("12"), {}},
        {TTextFieldType::ftInteger, 0, false, true, false, QStringLiteral("1a"), false, QStringLiteral("1a"),
         QStringLiteral("O campo  col deve conter somente números de 0 a 9.") + lb +
             QStringLiteral("Valor informado: 1a")},
        {TTextFieldType::ftDecimal,
         0,
         false,
         true,
         false,
         QStringLiteral("1.234,567"),
         true,
         QStringLiteral("1234,56"),
         {}},
        {TTextFieldType::ftDecimal, 0, false, true, false, QStringLiteral("R$ 1"), false, QStringLiteral("R$ 1"),
         QStringLiteral("O campo  col deve conter somente números de 0 a 9") + lb +
             QStringLiteral("Valor informado:  R$ 1")},
        {TTextFieldType::ftDate, 0, false, true, false, QString(), true, QString(), {}},
        {TTextFieldType::ftDate,
         0,
         false,
         true,
         false,
         QStringLiteral("15/10/2014"),
         true,
         QStringLiteral("15/10/2014"),
         {}},
        {TTextFieldType::ftDate, 0, false, true, false, QStringLiteral("31/02/2014"), false,
         QStringLiteral("31/02/2014"),
         QStringLiteral("O campo  col não contém uma data válida.") + lb +
             QStringLiteral("Valor informado: 31/02/2014")},
        {TTextFieldType::ftDate, 0, false, true, false, QStringLiteral("01/01/1899"), false,
         QStringLiteral("01/01/1899"),
         QStringLiteral("O campo  col não contém uma data válida.") + lb +
             QStringLiteral("Valor informado: 01/01/1899")},
        {TTextFieldType::ftString, 10, true, true, false, QStringLiteral("12a"), false, QStringLiteral("12a"),
         QStringLiteral("O campo  col deve conter apenas caracteres alfanuméricos.") + lb +
             QStringLiteral("Informado: 12a")},
        {TTextFieldType::ftString, 10, false, true, true, QStringLiteral("abcdefghijKL"), false,
         QStringLiteral("abcdefghij"),
         QStringLiteral("O valor informado para o campo  col contém um tamanho maior que o permitido. Portanto será "
                        "considerado somente até o tamanho máximo permitido.") +
             lb + QStringLiteral("Informado: abcdefghijKL    considerado: abcdefghij"),
         TAlertType::atWarning},
        {TTextFieldType::ftString,
         10,
         false,
         true,
         false,
         QStringLiteral("abcdefghijKL"),
         true,
         QStringLiteral("abcdefghijKL"),
         {}},
    };
    for (const ValidateCase &c : cases) {
        TTextFieldDef layout;
        auto field = std::make_unique<TTextField>(QStringLiteral("col"), c.type, c.length, c.onlyNumeric);
        // The header differs from the name so that the expected texts show which of the two an
        // alert uses: they name "col".
        field->FFieldHeader = QStringLiteral("Cabeçalho");
        field->FIsRequired = c.required;
        field->FTruncateIfExceedLength = c.truncate;
        // The layout owns its fields; after the move the local pointer is null and must not be
        // used.
        layout.Fields.push_back(std::move(field));
        QStringList values{c.value};
        // Validate works on the values it is given, so the file needs neither a path nor a call to
        // Open.
        TZNTextFile file;
        EXPECT_EQ(file.Validate(values, layout), c.ok) << c.value.toStdString();
        EXPECT_EQ(values, QStringList{c.stored}) << c.value.toStdString();
        if (c.alert.isEmpty()) {
            EXPECT_EQ(file.GetAlertList().Count(), 0) << c.value.toStdString();
            continue;
        }
        // Stops the test here if there is no alert, because At(0) below needs one.
        ASSERT_EQ(file.GetAlertList().Count(), 1) << c.value.toStdString();
        EXPECT_EQ(file.GetAlertList().At(0).FText, c.alert);
        EXPECT_EQ(file.GetAlertList().At(0).FAlertType, c.alertType);
    }
}

TEST(ZNTextFileValidate, EveryColumnIsCheckedAndTheListStartsEmpty)
{
    TTextFieldDef layout;
    layout.Fields.push_back(std::make_unique<TTextField>(QStringLiteral("a"), TTextFieldType::ftInteger, 0, false));
    layout.Fields.push_back(std::make_unique<TTextField>(QStringLiteral("b"), TTextFieldType::ftDecimal, 0, false));
    layout.Fields.push_back(std::make_unique<TTextField>(QStringLiteral("c"), TTextFieldType::ftDate, 0, false));
    for (auto &field : layout.Fields)
        field->FIsRequired = true;
    TZNTextFile file;
    // None of the three texts fits its column. Three errors show that checking goes on after the
    // first failure.
    QStringList bad{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    EXPECT_FALSE(file.Validate(bad, layout));
    EXPECT_EQ(file.GetAlertList().GetErrorsCount(), 3);
    QStringList good{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("01/02/2014")};
    // The same file object is used again, so a count of 0 below proves that each Validate starts
    // by emptying the alert list.
    EXPECT_TRUE(file.Validate(good, layout));
    EXPECT_EQ(file.GetAlertList().Count(), 0);
    // The valid decimal is normalised in place as well, from "2" to "2,00".
    EXPECT_EQ(good, (QStringList{QStringLiteral("1"), QStringLiteral("2,00"), QStringLiteral("01/02/2014")}));
}

}  // namespace
}  // namespace vela
