#include "FuzzTargets.h"

#include "framework/ZNDelimitedTextFile.h"
#include "import/ImportaMovimentoConverte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vela::fuzz {
namespace {

QString WriteInput(const QTemporaryDir &folder, const QString &name, const uint8_t *data, size_t size)
{
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}

}  // namespace

void DelimitedReader(const uint8_t *data, size_t size)
{
    QTemporaryDir folder;
    TZNDelimitedTextFile reader(WriteInput(folder, QStringLiteral("movimento.txt"), data, size), TModeFile::tmfOpenRead);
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
    QTemporaryDir folder;
    static const QSet<QString> items{QStringLiteral("consultasmedicas"), QStringLiteral("exames"),
                                     QStringLiteral("hospitalar"), QStringLiteral("partonormal")};
    TImportaMovimentoConverte converter(items);
    converter.FNomeArquivo = WriteInput(folder, QStringLiteral("envio.xsip"), data, size);
    converter.ConverterXML();
}

}  // namespace vela::fuzz
