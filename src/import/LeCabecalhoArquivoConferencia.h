#pragma once
// Reads the header of a submission file with a streaming parser, stopping after a given
// number of ended elements, so that a large file is not read to its end.
#include <QString>
#include <QStringList>
#include <map>

namespace vela {

class TLeCabecalhoArquivoConferencia {
public:
    TLeCabecalhoArquivoConferencia();

    // Fills the header values from the file. False when the file could not be read as XML
    // up to that point (the values read before the problem stay; ErrorText() says why).
    bool LerCabecalhoXML(const QString &nomeArquivo, int QtdElementos);

    QString TipoTransacao() const { return Value(QStringLiteral("TipoTransacao")); }
    QString RegistroANS() const { return Value(QStringLiteral("RegistroANS")); }
    QString CNPJ() const { return Value(QStringLiteral("CNPJ")); }
    QString nomeAplicativo() const { return Value(QStringLiteral("nomeAplicativo")); }
    QString versaoAplicativo() const { return Value(QStringLiteral("versaoAplicativo")); }
    QString fabricanteAplicativo() const { return Value(QStringLiteral("fabricanteAplicativo")); }
    QString versaoPadrao() const { return Value(QStringLiteral("versaoPadrao")); }
    QString sequencialTransacao() const { return Value(QStringLiteral("sequencialTransacao")); }
    QString dataHoraRegistroTransacao() const { return Value(QStringLiteral("dataHoraRegistroTransacao")); }

    // The property names, in their published order.
    static QStringList PropertyNames();
    // The value of a property, the name matched trimmed and ignoring case.
    QString Value(const QString &name) const;
    const QString &ErrorText() const { return FErrorText; }

    // Reads the whole file with the streaming parser: empty when it is well-formed XML,
    // otherwise "O arquivo não é um XML bem formado." and the parser's first reason with
    // its line. A cut or damaged file is refused before anything is converted.
    static QString ConferirXMLBemFormado(const QString &nomeArquivo);

private:
    void SetValue(const QString &name, const QString &text);

    std::map<QString, QString> FValues;  // keyed by the lower-case property name
    QString FErrorText;
};

}  // namespace vela
