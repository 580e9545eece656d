#pragma once
// The key of one registration: an operator (its six-digit ANS registration) and a quarter
// of recognition (AAAATT). Engines take it as an argument instead of looking it up.
#include <QString>
#include <QVariantMap>

namespace vela {

struct TChaveRegistro {
    QString operadora;
    QString trimestre;

    // Accepts the forms shown to users ("12345-6", "2014/02") and stores the bare codes.
    static TChaveRegistro DoTexto(const QString &operadora, const QString &trimestre);

    bool Vazia() const { return operadora.isEmpty() && trimestre.isEmpty(); }
    // Both parts given: operator of six digits and a quarter AAAATT with quarter 01 to 04.
    bool Valida() const;
    // AAAA/TT, as messages and report headings show it.
    QString TrimestreFormatado() const;
    // The parameters :pid_operadora and :pid_trimestre of queries scoped to the registration.
    QVariantMap Parametros() const;
    // The same two beside the query's other parameters `outros`.
    QVariantMap Parametros(QVariantMap outros) const;

    bool operator==(const TChaveRegistro &other) const = default;
};

}  // namespace vela
