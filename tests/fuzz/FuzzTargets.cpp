#include "FuzzTargets.h"

#include "framework/ZNDelimitedTextFile.h"
#include "import/ImportaMovimentoConverte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vela::fuzz {
namespace {

// One folder for the whole run: the inputs are written over the same files.
const QTemporaryDir &Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

QString WriteInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = QDir(Folder().path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}

}  // namespace

void DelimitedReader(const uint8_t *data, size_t size)
{
    TZNDelimitedTextFile reader(WriteInput(QStringLiteral("movimento.txt"), data, size), TModeFile::tmfOpenRead);
    reader.SetFieldsCount(8);
    reader.SetSkipBlankLines(true);
    if (!reader.Open())
        return;
    // Each line yields at most the declared fields; the reader must end on any input.
    int guard = 0;
    while (!reader.Eof() && guard++ < 1000000) {
        reader.ReadLine();
        (void)reader.values().size();
        (void)reader.GetReadParcent();
    }
    reader.Close();
}

void SubmissionConverter(const uint8_t *data, size_t size)
{
    static const QSet<QString> items{QStringLiteral("consultasmedicas"), QStringLiteral("exames"),
                                     QStringLiteral("hospitalar"), QStringLiteral("partonormal")};
    TImportaMovimentoConverte converter(items);
    converter.FNomeArquivo = WriteInput(QStringLiteral("envio.xsip"), data, size);
    converter.ConverterXML();
}

}  // namespace vela::fuzz
