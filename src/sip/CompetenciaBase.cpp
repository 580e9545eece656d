/*
 * Text arithmetic on codes made of a four-digit year and a two-digit period, with or without a
 * slash between them. Stepping, listing and counting first strip the slash, then read both parts
 * by position, work on them as integers and rebuild the code through Compose, whose zero padding
 * keeps those positions valid. The number of periods in a year comes in as a parameter, so the
 * same code serves months and quarters. A part that is not numeric raises the conversion error
 * from ToInt.
 */
#include "sip/CompetenciaBase.h"

#include "framework/Errors.h"

namespace vela {

QString TKRCompetenciaBase::GetAno(const QString &Competencia) { return Competencia.left(4); }

QString TKRCompetenciaBase::GetAnoAnterior(const QString &Competencia)
{
    return QStringLiteral("%1").arg(ToInt(GetAno(Competencia)) - 1, 4, 10, QLatin1Char('0'));
}

QString TKRCompetenciaBase::ExcluirBarra(const QString &Competencia)
{
    QString result = Competencia;
    return result.remove(QLatin1Char('/'));
}

QString TKRCompetenciaBase::IncluirBarra(const QString &Competencia)
{
    return Competencia.left(4) + QLatin1Char('/') + Competencia.mid(4, 2);
}

QString TKRCompetenciaBase::MostrarFormatado(const QString &Competencia)
{
    // Stripping first keeps a slash already present from being doubled: "2023/04" becomes "202304"
    // and then "2023/04" again.
    return IncluirBarra(ExcluirBarra(Competencia));
}

int TKRCompetenciaBase::ToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"),
                    QStringLiteral("EConvertError"));
    return value;
}

QString TKRCompetenciaBase::Compose(int ano, int periodo)
{
    return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(periodo, 2, 10, QLatin1Char('0'));
}

int TKRCompetenciaBase::GetPeriodo(const QString &Competencia) { return ToInt(Competencia.mid(4, 2)); }

QString TKRCompetenciaBase::Proximo(const QString &Competencia, int periodos)
{
    const QString code = ExcluirBarra(Competencia);
    const int ano = ToInt(GetAno(code));
    const int periodo = GetPeriodo(code);
    // With 4 periods, "202303" gives "202304" and "202304" rolls over to "202401".
    return periodo >= periodos ? Compose(ano + 1, 1) : Compose(ano, periodo + 1);
}

QString TKRCompetenciaBase::Anterior(const QString &Competencia, int periodos)
{
    const QString code = ExcluirBarra(Competencia);
    const int ano = ToInt(GetAno(code));
    const int periodo = GetPeriodo(code);
    // With 12 periods, "202301" steps back to "202212".
    return periodo <= 1 ? Compose(ano - 1, periodos) : Compose(ano, periodo - 1);
}

QStringList TKRCompetenciaBase::Lista(const QString &inicial, const QString &final, bool incluiBarra, int periodos)
{
    const QString first = ExcluirBarra(inicial);
    const QString last = ExcluirBarra(final);
    const int anoInicial = ToInt(GetAno(first));
    const int periodoInicial = GetPeriodo(first);
    const int anoFinal = ToInt(GetAno(last));
    const int periodoFinal = GetPeriodo(last);
    QStringList result;
    for (int ano = anoInicial; ano <= anoFinal; ++ano) {
        // Only the final year stops early, just as only the first starts late: "202303" to
        // "202402" with 4 periods lists 202303, 202304, 202401 and 202402. A start after the end
        // gives an empty list.
        const int ultimo = ano == anoFinal ? qMin(periodos, periodoFinal) : periodos;
        for (int periodo = ano == anoInicial ? periodoInicial : 1; periodo <= ultimo; ++periodo) {
            const QString code = Compose(ano, periodo);
            result.append(incluiBarra ? IncluirBarra(code) : code);
        }
    }
    return result;
}

int TKRCompetenciaBase::Diferenca(const QString &inicial, const QString &final, int periodos)
{
    QString current = ExcluirBarra(inicial);
    const QString last = ExcluirBarra(final);
    // Plain text comparison follows time order because year and period have fixed widths, with the
    // year first.
    if (current > last)
        throw Error(
            QStringLiteral("Período Inicial maior que final enviando para método TCompetencia.GetMesesDiferenca()"));
    int steps = 0;
    // Equal codes count 0; "202303" to "202402" with 4 periods takes 3 steps.
    while (current < last) {
        current = Proximo(current, periodos);
        ++steps;
    }
    return steps;
}

}  // namespace vela
