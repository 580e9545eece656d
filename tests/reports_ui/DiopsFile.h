#pragma once
// A small DIOPS data file for the comparison reports: a Firebird file with the two tables
// the comparison reads (balancete and Cobert_Assist) and the rows a test gives.
#include <QString>
#include <QStringList>

namespace vela::test {

// A text given as a literal or a QString.
struct TTexto {
    TTexto(const char *text) : value(QString::fromUtf8(text)) {}
    TTexto(QString text) : value(std::move(text)) {}
    QString value;
};

struct TSaldo {
    TTexto conta;
    TTexto anterior;  // decimal text
    TTexto final_;
    TTexto trimestre;
};

struct TCobertura {
    TTexto conta;
    TTexto trimestre;
    TTexto valorConsulta;  // decimal text of valorConsultaTT; the other columns get 1
};

// Creates the file at `path` (it must not exist) for the operator `operadora`.
void CriarArquivoDiops(const QString &path, const QString &operadora, const QList<TSaldo> &saldos,
                       const QList<TCobertura> &coberturas);

}  // namespace vela::test
