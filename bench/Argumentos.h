#pragma once
// The command line of every benchmark program: "--name value" pairs, of which --perfil
// (default "referencia") and --repeticoes (at least 1) are common to all.
#include <QHash>
#include <QString>
#include <QStringList>

namespace vela::bench {

struct Argumentos {
    QString perfil = QStringLiteral("referencia");
    int repeticoes = 1;
    QHash<QString, QString> outros;  // the program's own pairs, by name ("--desk", ...)

    QString Valor(const QString &nome) const { return outros.value(nome); }
};

// Reads `args` (the program's name first); `repeticoesPadrao` when --repeticoes is absent.
Argumentos LerArgumentos(const QStringList &args, int repeticoesPadrao);

}  // namespace vela::bench
