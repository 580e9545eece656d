/*
 * Applies period arithmetic to quarter codes, with kPeriodos set to 4 and no state kept. Quarters
 * are tied to months by two formulas: the quarter number times three is its last month, and the
 * number less one, times three, plus one is its first. A date turns into a quarter in two
 * different ways, by the latest quarter whose closing month has begun or by the calendar quarter,
 * so callers must choose the one they mean.
 */
#include "sip/KRVigenciaTrimestralBase.h"

namespace vela {

// Read by position; ConverterParaMensal and GetMesStr rely on it and so find no quarter in a code
// with a slash.
QString TKRVigenciaTrimestralBase::GetTrimestre(const QString &Competencia) { return Competencia.mid(4, 2); }

QString TKRVigenciaTrimestralBase::GetProximo(const QString &Competencia) { return Proximo(Competencia, kPeriodos); }

QString TKRVigenciaTrimestralBase::GetAnterior(const QString &Competencia) { return Anterior(Competencia, kPeriodos); }

QString TKRVigenciaTrimestralBase::GetNProximo(const QString &Competencia, int QtCompetenciasAvancar)
{
    QString result = Competencia;
    for (int i = 0; i < QtCompetenciasAvancar; ++i)
        result = GetProximo(result);
    return result;
}

QString TKRVigenciaTrimestralBase::GetNAnterior(const QString &Competencia, int QtCompetenciasRegredir)
{
    QString result = Competencia;
    for (int i = 0; i < QtCompetenciasRegredir; ++i)
        result = GetAnterior(result);
    return result;
}

QString TKRVigenciaTrimestralBase::GetPrimeiroDoAnoAtual(const QString &Competencia)
{
    return GetAno(Competencia) + QStringLiteral("01");
}

QString TKRVigenciaTrimestralBase::GetUltimoDoAnoAtual(const QString &Competencia)
{
    return GetAno(Competencia) + QStringLiteral("04");
}

QString TKRVigenciaTrimestralBase::GetPrimeiroDoAnoAnterior(const QString &Competencia)
{
    return GetAnoAnterior(Competencia) + QStringLiteral("01");
}

QString TKRVigenciaTrimestralBase::GetUltimoDoAnoAnterior(const QString &Competencia)
{
    return GetAnoAnterior(Competencia) + QStringLiteral("04");
}

QStringList TKRVigenciaTrimestralBase::GetLista(const QString &CompetenciaInicial, const QString &CompetenciaFinal,
                                                bool incluiBarra)
{
    // No order check is made here, unlike the monthly GetLista, which raises when the first code
    // is later.
    return Lista(CompetenciaInicial, CompetenciaFinal, incluiBarra, kPeriodos);
}

QStringList TKRVigenciaTrimestralBase::GetListaNProximas(const QString &CompetenciaInicial, int QtdCompetenciasAvancar)
{
    return GetLista(CompetenciaInicial, GetNProximo(CompetenciaInicial, QtdCompetenciasAvancar));
}

QStringList TKRVigenciaTrimestralBase::GetListaNAnteriores(const QString &CompetenciaInicial,
                                                           int QtdCompetenciasRegredir)
{
    return GetLista(GetNAnterior(CompetenciaInicial, QtdCompetenciasRegredir), CompetenciaInicial);
}

int TKRVigenciaTrimestralBase::GetMesesDiferenca(const QString &CompetenciaInicial, const QString &CompetenciaFinal)
{
    // The unit is the quarter, not the month: from 201401 to 201501 the answer is 4.
    return Diferenca(CompetenciaInicial, CompetenciaFinal, kPeriodos);
}

QString TKRVigenciaTrimestralBase::ConverterParaMensal(const QString &Competencia)
{
    const QString trimestre = GetTrimestre(Competencia);
    static const QStringList quarters = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                         QStringLiteral("04")};
    const auto index = quarters.indexOf(trimestre);
    if (index < 0)
        return {};
    // 201402 is found at index 1, so (1 + 1) * 3 = 6 is padded to 06 and the result is 201406.
    return GetAno(Competencia) + QStringLiteral("%1").arg((index + 1) * 3, 2, 10, QLatin1Char('0'));
}

QDate TKRVigenciaTrimestralBase::CompetenciaParaData(const QString &Competencia)
{
    const QString code = ExcluirBarra(Competencia);
    // Quarter 03 starts in month (3 - 1) * 3 + 1 = 7. The number is not checked, so 05 asks for
    // month 13 and gives an invalid QDate, where GetDataInicioTrimestre would give today.
    return QDate(ToInt(GetAno(code)), (GetPeriodo(code) - 1) * 3 + 1, 1);
}

QDate TKRVigenciaTrimestralBase::GetDataInicioTrimestre(const QString &Trimestre)
{
    const QString code = ExcluirBarra(Trimestre);
    const int trimestre = GetPeriodo(code);
    if (trimestre < 1 || trimestre > kPeriodos)
        return QDate::currentDate();
    return QDate(ToInt(GetAno(code)), (trimestre - 1) * 3 + 1, 1);
}

QDate TKRVigenciaTrimestralBase::GetDataFinalTrimestre(const QString &Trimestre)
{
    const QString code = ExcluirBarra(Trimestre);
    const int trimestre = GetPeriodo(code);
    if (trimestre < 1 || trimestre > kPeriodos)
        return QDate::currentDate();
    // The last day is reached from the first of the closing month, which copes with its length:
    // 201402 gives 1 June plus 29 days, 30 June.
    const QDate firstOfLastMonth(ToInt(GetAno(code)), trimestre * 3, 1);
    return firstOfLastMonth.addDays(firstOfLastMonth.daysInMonth() - 1);
}

QString TKRVigenciaTrimestralBase::DataParaCompetencia(const QDate &data, bool incluiBarra)
{
    // The quarter that closed with the last month begun: January and February still
    // belong to the previous year's fourth quarter.
    const int mes = data.month();
    // On 15 January 2015 the latest quarter to have reached its closing month is the fourth of
    // 2014, so the result is 201404.
    if (mes < 3)
        return Formatar(Compose(data.year() - 1, 4), incluiBarra);
    // From March on, mes / 3 rounds down to the quarter: 5 / 3 = 1, 6 / 3 = 2, 12 / 3 = 4.
    return Formatar(Compose(data.year(), mes / 3), incluiBarra);
}

QString TKRVigenciaTrimestralBase::DataParaCompetencia2(const QDate &data, bool incluiBarra)
{
    // February 2015 gives (2 - 1) / 3 + 1 = 1, hence 201501, where DataParaCompetencia gives
    // 201404.
    return Formatar(Compose(data.year(), (data.month() - 1) / 3 + 1), incluiBarra);
}

QString TKRVigenciaTrimestralBase::GetMesStr(const QString &Competencia)
{
    const QString trimestre = GetTrimestre(Competencia);
    if (trimestre == QLatin1String("01"))
        return QStringLiteral("MARÇO");
    if (trimestre == QLatin1String("02"))
        return QStringLiteral("JUNHO");
    if (trimestre == QLatin1String("03"))
        return QStringLiteral("SETEMBRO");
    if (trimestre == QLatin1String("04"))
        return QStringLiteral("DEZEMBRO");
    return {};
}

QString TKRVigenciaTrimestralBase::Formatar(const QString &code, bool incluiBarra)
{
    return incluiBarra ? IncluirBarra(code) : code;
}

}  // namespace vela
