// Splitting delimited lines into fields, and declaring a layout from field metadata.
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "framework/ZNDelimitedTextFile.h"

#include <QFile>
#include <map>

namespace vela {
namespace {

// Lets the case tables hold plain literals and still be compared with values(). The literals are
// read as UTF-8.
QStringList Strings(const std::vector<const char *> &items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

class ZNDelimitedTextFileTest : public ::testing::Test {
protected:
    // Writes the bytes untouched, with no translation of line ends. The name is fixed, so a second
    // call in a test replaces the first file, and the QFile closes on return, before a reader
    // opens the path.
    QString Write(const QByteArray &bytes)
    {
        const QString path = home.Path(QStringLiteral("mov.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    test::TempHome home;
};

TEST_F(ZNDelimitedTextFileTest, LinesSplitIntoFields)
{
    // A count of 0 keeps every field. With a count, empty fields past it are dropped ("1;2;;" with
    // 2 gives two values) but filled ones stay ("1;2;3;x" gives four), and a short line is not
    // padded. Quotes protect the delimiter and a doubled quote stands for one, yet a line quoted
    // as a whole is split inside. An unclosed quote runs to the end of the line.
    const struct {
        QByteArray line;
        int fieldsCount;
        QString returned;
        std::vector<const char *> values;
    } cases[] = {
        {"1;2;;", 2, QStringLiteral("1;2;;"), {"1", "2"}},
        {"1;2;;", 0, QStringLiteral("1;2;;"), {"1", "2", "", ""}},
        {"1;2;3;x", 2, QStringLiteral("1;2;3;x"), {"1", "2", "3", "x"}},
        {"\"a;b\";c", 0, QStringLiteral("\"a;b\";c"), {"a;b", "c"}},
        {"\"1;2;3\"", 0, QStringLiteral("\"1;2;3\""), {"1", "2", "3"}},
        {"\"a\";\"b\"", 0, QStringLiteral("\"a\";\"b\""), {"a", "b"}},
        {"a;\"x\"\"y\";b", 0, QStringLiteral("a;\"x\"\"y\";b"), {"a", "x\"y", "b"}},
        {"a;\"aberto;sem fim", 0, QStringLiteral("a;\"aberto;sem fim"), {"a", "aberto;sem fim"}},
        {" a ; b ", 0, QStringLiteral(" a ; b "), {" a ", " b "}},
        {"a;b;", 0, QStringLiteral("a;b;"), {"a", "b", ""}},
        {";;;", 8, QString(), {"", "", "", ""}},
        {" ; ;  ", 8, QString(), {" ", " ", "  "}},
        {";;;", 0, QStringLiteral(";;;"), {"", "", "", ""}},
        {"", 0, QString(), {}},
    };
    for (const auto &c : cases) {
        TZNDelimitedTextFile file(Write(c.line + "\r\n"), TModeFile::tmfOpenRead);
        file.SetFieldsCount(c.fieldsCount);
        ASSERT_TRUE(file.Open());
        // With a count set, a line whose fields are all blank is returned as empty text: ";;;"
        // gives "" with 8 but ";;;" with 0.
        EXPECT_EQ(file.ReadLine(), c.returned) << c.line.toStdString();
        EXPECT_EQ(file.values(), Strings(c.values)) << c.line.toStdString();
        // Line() keeps the text as read, even where ReadLine returned nothing for it.
        EXPECT_EQ(file.Line(), QString::fromLatin1(c.line)) << c.line.toStdString();
    }
}

TEST_F(ZNDelimitedTextFileTest, MovementFileReadsWithPhysicalLineNumbers)
{
    TZNDelimitedTextFile file(Write("cabecalho;x\r\n1;1;A;SP;201404;1;2;3,00\n;;;;;;;;\r\n\r\n"
                                    "2;1;\"B;C\";RJ;201404;4;5;6\r\n"),
                              TModeFile::tmfOpenRead);
    file.SetFieldsCount(8);
    file.SetSkipBlankLines(true);
    file.SetFirstLineIsHeader(true);
    ASSERT_TRUE(file.Open());
    QList<QPair<QString, int>> read;
    while (!file.Eof()) {
        const QString line = file.ReadLine();
        // value(2) gives an empty string when the line has fewer than three fields, where at(2)
        // would be out of range.
        read.append({file.values().value(2), file.GetCurrentLineNumber()});
        if (line.isEmpty())
            read.last().first = QStringLiteral("(vazia)");
    }
    const QList<QPair<QString, int>> expected = {
        {QStringLiteral("A"), 2}, {QStringLiteral("(vazia)"), 3}, {QStringLiteral("B;C"), 5}};
    EXPECT_EQ(read, expected);
}

TEST_F(ZNDelimitedTextFileTest, OtherDelimiterAndNoAutomaticSplit)
{
    TZNDelimitedTextFile file(Write("a,b;c\r\nd,e\r\n"), TModeFile::tmfOpenRead);
    file.SetDelimiter(QLatin1Char(','));
    ASSERT_TRUE(file.Open());
    file.ReadLine();
    EXPECT_EQ(file.values(), Strings({"a", "b;c"}));
    // From here ReadLine leaves the fields of the previous line in place until FillFields splits
    // the current one.
    file.SetAutomaticFillFields(false);
    EXPECT_EQ(file.ReadLine(), QStringLiteral("d,e"));
    EXPECT_EQ(file.values(), Strings({"a", "b;c"}));
    EXPECT_EQ(file.FillFields(), QStringLiteral("d,e"));
    EXPECT_EQ(file.values(), Strings({"d", "e"}));
}

TEST_F(ZNDelimitedTextFileTest, WriteLineWritesTheTextUnchanged)
{
    const QString path = home.Path(QStringLiteral("saida.csv"));
    {
        // The inner block destroys the file object, so the text is on disk before the bytes are
        // compared.
        TZNDelimitedTextFile file(path, TModeFile::tmfOpenWrite);
        ASSERT_TRUE(file.Open());
        file.WriteLine(QStringLiteral("1;\"a;b\";Ação"));
    }
    // Quotes and delimiters in the text are not escaped again. The accented letters take one byte
    // each, and the line ends in CR LF.
    EXPECT_EQ(test::FileBytes(path), QByteArrayLiteral("1;\"a;b\";A\xE7\xE3o\r\n"));
}

TEST(ZNDelimitedTextFileLayout, FillTextFieldDefTakesTheMetadataInOrder)
{
    // After name and type come the length, the digits-only flag, and the two flags behind
    // FIsRequired and FTruncateIfExceedLength. The map sorts by name, so the order of the layout
    // can come only from the list passed in.
    const std::map<QString, TZNFieldMetadata> metadata = {
        {QStringLiteral("uf"), {QStringLiteral("uf"), QStringLiteral("ftString"), 2, false, true, true}},
        {QStringLiteral("qtd"), {QStringLiteral("qtd"), QStringLiteral("ftInteger"), 0, false, true, false}},
        {QStringLiteral("valor"), {QStringLiteral("valor"), QStringLiteral("ftDecimal"), 0, false, false, false}},
        {QStringLiteral("data"), {QStringLiteral("data"), QStringLiteral("ftDate"), 0, false, false, false}},
        {QStringLiteral("codigo"), {QStringLiteral("codigo"), QStringLiteral("ftString"), 6, true, false, false}},
        {QStringLiteral("foto"), {QStringLiteral("foto"), QStringLiteral("ftBlob"), 0, false, false, false}},
    };
    // Holds the map by reference, so the map must outlive each use of the lookup.
    const TZNFieldLookup lookup = [&](const QString &name) {
        const auto found = metadata.find(name);
        if (found == metadata.end())
            throw Error(QStringLiteral("Campo desconhecido: ") + name);
        return found->second;
    };
    TZNDelimitedTextFile file;
    file.FillTextFieldDef(lookup, {QStringLiteral("valor"), QStringLiteral("uf"), QStringLiteral("codigo"),
                                   QStringLiteral("data"), QStringLiteral("qtd")});
    ASSERT_EQ(file.FieldsCount(), 5);
    const auto &fields = file.fieldDefs().Fields;
    EXPECT_EQ(fields[0]->FFieldType, TTextFieldType::ftDecimal);
    EXPECT_EQ(fields[1]->FFieldName, QStringLiteral("uf"));
    EXPECT_EQ(fields[1]->FFieldLen, 2);
    EXPECT_TRUE(fields[1]->FIsRequired);
    EXPECT_TRUE(fields[1]->FTruncateIfExceedLength);
    EXPECT_TRUE(fields[2]->FOnlyNumeric);
    EXPECT_EQ(fields[3]->FFieldType, TTextFieldType::ftDate);
    EXPECT_EQ(fields[4]->FFieldType, TTextFieldType::ftInteger);

    // The declared layout drives Validate.
    QStringList values{QStringLiteral("1.5"), QStringLiteral("SPX"), QStringLiteral("12a"), QString(),
                       QStringLiteral("7")};
    // "1.5" is rewritten as "1,5", "SPX" is cut to the two letters of uf with a warning, and "12a"
    // is an error in a digits-only column. The empty date passes and "7" is a valid integer, which
    // leaves one warning and one error.
    EXPECT_FALSE(file.Validate(values, file.fieldDefs()));
    EXPECT_EQ(values[0], QStringLiteral("1,5"));
    EXPECT_EQ(values[1], QStringLiteral("SP"));
    EXPECT_EQ(file.GetAlertList().GetWarningsCount(), 1);
    EXPECT_EQ(file.GetAlertList().GetErrorsCount(), 1);

    // The lookup's own error for "nada" passes through to the caller, although "uf" before it is
    // valid.
    EXPECT_THROW(file.FillTextFieldDef(lookup, {QStringLiteral("uf"), QStringLiteral("nada")}), Error);
    // The name is known here, but a ftBlob column has no counterpart in a text layout.
    EXPECT_THROW(file.FillTextFieldDef(lookup, {QStringLiteral("foto")}), Error);
    // A failed call does not bring back the earlier layout of five fields; the file is left with
    // none.
    EXPECT_EQ(file.FieldsCount(), 0);
}

}  // namespace
}  // namespace vela
