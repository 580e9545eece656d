#pragma once
// Year and separator handling shared by month codes (AAAAMM) and quarter codes (AAAATT).
// Every operation is class-level; the classes hold no state and are never instantiated.
#include <QString>
#include <QStringList>

namespace vela {

class TKRCompetenciaBase {
public:
    TKRCompetenciaBase() = delete;

    // Characters 1-4 of the code as given.
    static QString GetAno(const QString &Competencia);
    // The year minus one, zero-padded to four digits.
    static QString GetAnoAnterior(const QString &Competencia);
    static QString ExcluirBarra(const QString &Competencia);
    // For a code without separator: AAAA + "/" + the period.
    static QString IncluirBarra(const QString &Competencia);
    // Always AAAA/PP, whether the code came with or without the separator.
    static QString MostrarFormatado(const QString &Competencia);

protected:
    // Integer conversion of a code part; text that is not a number raises the
    // conversion error, as the callers only pass codes from lists, masks and checks.
    static int ToInt(const QString &text);
    // Year (4 digits) followed by the period (2 digits).
    static QString Compose(int ano, int periodo);
    static int GetPeriodo(const QString &Competencia);

    // Arithmetic common to both kinds; `periodos` is 4 for quarters and 12 for months.
    static QString Proximo(const QString &Competencia, int periodos);
    static QString Anterior(const QString &Competencia, int periodos);
    static QStringList Lista(const QString &inicial, const QString &final, bool incluiBarra, int periodos);
    static int Diferenca(const QString &inicial, const QString &final, int periodos);
};

}  // namespace vela
