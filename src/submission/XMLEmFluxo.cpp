/*
 * Writes an XML message to a QSaveFile through a text buffer and hashes the encoded bytes as they
 * leave it. A start tag stays without its ">" until content arrives, so that an empty element can
 * end in "/>". The hash flag applies to the whole buffer at the moment it is flushed, so the
 * buffer is emptied before each change of the flag. The order is constructor, body,
 * CriaHashXMLSIP, the elements outside the hash, Concluir.
 */
#include "submission/XMLEmFluxo.h"

#include "db/ArquivoComum.h"
#include "framework/Errors.h"
#include "framework/ZNTextFile.h"
#include "submission/XMLGenerator.h"

namespace vela {
namespace {

// Written to the file in pieces of about this many characters.
constexpr qsizetype kTamanhoPedaco = 64 * 1024;

// Text content escaped as the document writer escapes it.
QString Escapado(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&':
            saida += QStringLiteral("&amp;");
            break;
        case '<':
            saida += QStringLiteral("&lt;");
            break;
        case '>':
            saida += QStringLiteral("&gt;");
            break;
        // A raw carriage return would be read back as a line feed, since XML parsers normalise
        // line ends; the reference preserves it.
        case '\r':
            saida += QStringLiteral("&#13;");
            break;
        default:
            saida += c;
        }
    }
    return saida;
}

}  // namespace

TXMLEmFluxo::TXMLEmFluxo(const QString &nomeArquivo, const QString &raiz, const QString &raizLiteral)
    : FArquivo(nomeArquivo), FNomeArquivo(nomeArquivo), FRaiz(raiz)
{
    if (!FArquivo.open(QIODevice::WriteOnly))
        throw FileError(ErroDeArquivo(nomeArquivo, FArquivo.errorString()));
    FCalculandoHash = false;
    Escrever(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + raizLiteral + kLineBreak);
    // Flushed while the flag is off, so the declaration and the root tag stay out of the hash.
    Descarregar();
    FCalculandoHash = true;
}

void TXMLEmFluxo::Escrever(const QString &texto)
{
    FPendente += texto;
    if (FPendente.size() >= kTamanhoPedaco)
        Descarregar();
}

void TXMLEmFluxo::Descarregar()
{
    if (FPendente.isEmpty())
        return;
    const QByteArray bytes = TZNTextFile::ToAnsi(FPendente);
    FPendente.clear();
    if (FCalculandoHash)
        FHash.addData(bytes);
    if (FArquivo.write(bytes) != bytes.size())
        throw FileError(ErroDeArquivo(FNomeArquivo, FArquivo.errorString()));
}

void TXMLEmFluxo::FecharInicio()
{
    if (FInicioPendente)
        Escrever(QStringLiteral(">"));
    FInicioPendente = false;
}

void TXMLEmFluxo::AddNode(const QString &NodeName)
{
    FecharInicio();
    Escrever(QLatin1Char('<') + NodeName);
    FAbertos << NodeName;
    FInicioPendente = true;
}

void TXMLEmFluxo::AddText(const QString &NodeName, const QString &AText)
{
    // Trimmed before the length check, so that surrounding blanks do not count towards the limit.
    const QString value =
        TXMLGenerator::TrimControl(TXSDParseManager::ExecuteParse(NodeName, TXMLGenerator::TrimControl(AText)));
    FecharInicio();
    // An element without text is written in the short form, as the document writer does.
    if (value.isEmpty())
        Escrever(QLatin1Char('<') + NodeName + QStringLiteral("/>"));
    else
        Escrever(QLatin1Char('<') + NodeName + QLatin1Char('>') + Escapado(value) + QStringLiteral("</") + NodeName +
                 QLatin1Char('>'));
}

void TXMLEmFluxo::LevelUpNode(const QString &NodeName)
{
    // Tested before anything is written, so an unknown name closes nothing. The root is not in
    // FAbertos and is accepted separately; the loop then empties the list.
    if (NodeName != FRaiz && !FAbertos.contains(NodeName))
        throw Error(QStringLiteral("O elemento \"") + NodeName +
                    QStringLiteral("\" não foi encontrado acima do elemento atual."));
    // With a, b and c open and c still empty, going up to a writes "/>" for c and then "</b>".
    // Clearing the flag after the first step is what gives b a full end tag.
    while (!FAbertos.isEmpty() && FAbertos.constLast() != NodeName) {
        if (FInicioPendente)
            Escrever(QStringLiteral("/>"));
        else
            Escrever(QStringLiteral("</") + FAbertos.constLast() + QLatin1Char('>'));
        FInicioPendente = false;
        FAbertos.removeLast();
    }
}

QString TXMLEmFluxo::CriaHashXMLSIP()
{
    // The buffered end of the body must reach the hash before the flag goes off.
    Descarregar();
    FCalculandoHash = false;
    return QString::fromLatin1(FHash.result().toHex());
}

void TXMLEmFluxo::Concluir()
{
    LevelUpNode(FRaiz);
    FecharInicio();
    Escrever(QStringLiteral("</") + FRaiz + QLatin1Char('>') + kLineBreak);
    Descarregar();
    // QSaveFile replaces the target only here; destroyed without a commit, it drops what was
    // written.
    if (!FArquivo.commit())
        throw FileError(ErroDeArquivo(FNomeArquivo, FArquivo.errorString()));
}

}  // namespace vela
