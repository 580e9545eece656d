#pragma once
// What no XML schema can check of a SIP submission file: the epilogue hash recomputed from
// the file's own bytes, the order and uniqueness of the quadros of each segmentation, the
// quarters of occurrence against the quarter of recognition, and one beneficiary count per
// item and quarter of occurrence whatever the UF. Each finding names its line and column.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace vela {

class TZNXMLValid;

struct TAchadoArquivo {
    QString motivo;
    qint64 linha = 0;
    qint64 coluna = 0;

    // The finding as the schema check writes its errors: the reason, " Linha:" and the line,
    // a line break, "Posição:" and the column.
    QString Texto() const;
};

class TVerificaArquivoSIP {
public:
    // True when the document's root element is mensagemSIP.
    static bool MensagemSIP(const QByteArray &bytes);
    // The findings in file order; a document that is not well-formed yields those found before
    // the fault (the schema check reports the fault itself).
    static std::vector<TAchadoArquivo> Verificar(const QByteArray &bytes);
    // MD5 of the bytes between the root start tag and the epilogue, trimmed, as 32 lower-case
    // hexadecimal digits; empty when the file has no root start tag or no epilogue.
    static QString HashCalculado(const QByteArray &bytes);
};

// The whole check of a file to be sent: the schema first and then, for a SIP message, the
// file check. Returns the error lines of both, in that order; `validAll` false stops at the
// first error. A failure of the parser or the schema raises, as the schema check does. A
// check cancelled through the validator returns what was found until then.
QStringList ValidarArquivoEnvio(TZNXMLValid &validador, const QString &arquivo, const QString &schema, bool validAll);

}  // namespace vela
