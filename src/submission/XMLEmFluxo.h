#pragma once
// The submission file written while it is generated: each element goes to the file as soon
// as it is complete and the message's hash is computed over the same bytes on the way, so
// that only the open elements are held in memory, whatever the size of the quarter. The
// bytes are those of TXMLGenerator for the same calls: declaration, the literal root start
// tag, a line break, the body without whitespace in Windows-1252, a line break.
#include <QCryptographicHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace vela {

class TXMLEmFluxo {
public:
    // Opens a temporary file beside `nomeArquivo` and writes the declaration and
    // `raizLiteral`, the start tag of the root element `raiz`. Raises FileError.
    TXMLEmFluxo(const QString &nomeArquivo, const QString &raiz, const QString &raizLiteral);

    // Opens an element under the current one; it becomes current.
    void AddNode(const QString &NodeName);
    // A leaf under the current element with the trimmed, length-checked text (EMaxLengthError).
    void AddText(const QString &NodeName, const QString &AText);
    // Closes elements until the nearest one named NodeName is current. Raises an error,
    // leaving every element open, when there is none.
    void LevelUpNode(const QString &NodeName);
    // MD5 of the body written so far (without the root tags), in Windows-1252: call it once,
    // with the root current, so that every element of the body is closed. What follows is
    // written outside the hash.
    QString CriaHashXMLSIP();
    // Closes every element, the root included, and gives the file its name. Raises FileError.
    // Without it the file is discarded.
    void Concluir();

private:
    void Escrever(const QString &texto);
    // Completes the start tag of the current element before it takes content.
    void FecharInicio();
    void Descarregar();

    QSaveFile FArquivo;
    QString FNomeArquivo;
    QString FRaiz;
    QCryptographicHash FHash{QCryptographicHash::Md5};
    bool FCalculandoHash = true;
    QStringList FAbertos;          // the open elements below the root, outermost first
    bool FInicioPendente = false;  // the start tag of the current element still lacks its ">"
    QString FPendente;             // text not yet converted and written
};

}  // namespace vela
