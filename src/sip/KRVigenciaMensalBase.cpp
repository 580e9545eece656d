/*
 * Moves through and converts month codes made of a four-digit year and a two-digit month, holding
 * no state. Stepping, listing and counting pass kPeriodos (12) to the routines inherited from
 * TKRCompetenciaBase, and the N-step and list-of-N operations are built on the single steps.
 * Conversions to a date, a quarter or a month name strip the slash first; GetMes and the
 * year-boundary operations take the code as it is given.
 */
#include "sip/KRVigenciaMensalBase.h"

#include "framework/Errors.h"

#include <QRegularExpression>

namespace vela {

// Read by position, so the slash must already be gone: 201405 gives 05, but 2014/05 would give /0.
QString TKRVigenciaMensalBase::GetMes(const QString &Competencia) { return Competencia.mid(4, 2); }

QString TKRVigenciaMensalBase::GetProximo(const QString &Competencia) { return Proximo(Competencia, kPeriodos); }

QString TKRVigenciaMensalBase::GetAnterior(const QString &Competencia) { return Anterior(Competencia, kPeriodos); }

QString TKRVigenciaMensalBase::GetNProximo(const QString &Competencia, int QtCompetenciasAvancar)
{
    // A count of zero or less skips the loop and hands the input back exactly as it came, slash
    // included.
    QString result = Competencia;
    for (int i = 0; i < QtCompetenciasAvancar; ++i)
        result = GetProximo(result);
    return result;
}

QString TKRVigenciaMensalBase::GetNAnterior(const QString &Competencia, int QtCompetenciasRegredir)
{
    QString result = Competencia;
    for (int i = 0; i < QtCompetenciasRegredir; ++i)
        result = GetAnterior(result);
    return result;
}

QString TKRVigenciaMensalBase::GetPrimeiroDoAnoAtual(const QString &Competencia)
{
    return GetAno(Competencia) + QStringLiteral("01");
}

QString TKRVigenciaMensalBase::GetUltimoDoAnoAtual(const QString &Competencia)
{
    return GetAno(Competencia) + QStringLiteral("12");
}

QString TKRVigenciaMensalBase::GetPrimeiroDoAnoAnterior(const QString &Competencia)
{
    return GetAnoAnterior(Competencia) + QStringLiteral("01");
}

QString TKRVigenciaMensalBase::GetUltimoDoAnoAnterior(const QString &Competencia)
{
    return GetAnoAnterior(Competencia) + QStringLiteral("12");
}

QStringList TKRVigenciaMensalBase::GetLista(const QString &CompetenciaInicial, const QString &CompetenciaFinal,
                                            bool incluiBarra)
{
    // Text comparison follows the calendar because the year comes first and both parts have a
    // fixed width. With the slash left in one code only, 2014/12 would sort before 201401.
    if (ExcluirBarra(CompetenciaInicial) > ExcluirBarra(CompetenciaFinal))
        throw Error(QStringLiteral("Competência Inicial maior que Competência final informada no método "
                                   "TCompetenciaMensalBase.GetLista().") +
                    kLineBreak + kLineBreak + QStringLiteral("Competência Inicial: ") +
                    MostrarFormatado(CompetenciaInicial) + kLineBreak + QStringLiteral("Competência Final: ") +
                    MostrarFormatado(CompetenciaFinal));
    return Lista(CompetenciaInicial, CompetenciaFinal, incluiBarra, kPeriodos);
}

QStringList TKRVigenciaMensalBase::GetListaNProximas(const QString &CompetenciaInicial, int QtdCompetenciasAvancar)
{
    // The start is part of the list, so advancing 2 from 201411 gives three codes: 201411, 201412
    // and 201501.
    return GetLista(CompetenciaInicial, GetNProximo(CompetenciaInicial, QtdCompetenciasAvancar));
}

QStringList TKRVigenciaMensalBase::GetListaNAnteriores(const QString &CompetenciaInicial, int QtdCompetenciasRegredir)
{
    return GetLista(GetNAnterior(CompetenciaInicial, QtdCompetenciasRegredir), CompetenciaInicial);
}

int TKRVigenciaMensalBase::GetMesesDiferenca(const QString &CompetenciaInicial, const QString &CompetenciaFinal)
{
    return Diferenca(CompetenciaInicial, CompetenciaFinal, kPeriodos);
}

QDate TKRVigenciaMensalBase::CompetenciaParaData(const QString &Competencia)
{
    const QString code = ExcluirBarra(Competencia);
    return QDate(ToInt(GetAno(code)), GetPeriodo(code), 1);
}

QString TKRVigenciaMensalBase::DataParaCompetencia(const QDate &data, bool incluiBarra)
{
    const QString code = Compose(data.year(), data.month());
    return incluiBarra ? IncluirBarra(code) : code;
}

QString TKRVigenciaMensalBase::ConverterParaTrimestral(const QString &Competencia)
{
    const QString code = ExcluirBarra(Competencia);
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, so 201405
    // becomes 201402.
    return Compose(ToInt(GetAno(code)), (GetPeriodo(code) - 1) / 3 + 1);
}

QString TKRVigenciaMensalBase::GetNomeMes(const QString &Competencia)
{
    static const QStringList nomes = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    bool ok = false;
    const int mes = GetMes(ExcluirBarra(Competencia)).toInt(&ok);
    // The range check comes before at(), which must not be called with an index outside the list;
    // 00, 13 or unreadable text give an empty name.
    return ok && mes >= 1 && mes <= kPeriodos ? nomes.at(mes - 1) : QString();
}

QString TKRVigenciaMensalBase::GetAnoENomeMes(const QString &Competencia)
{
    return GetAno(Competencia) + QLatin1Char('/') + GetNomeMes(Competencia).left(3);
}

bool TKRVigenciaMensalBase::Validar(const QString &Competencia, bool podeVazio)
{
    if (Competencia.isEmpty())
        return podeVazio;
    // Digits only, so a code with the slash is refused before it is split.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(Competencia).hasMatch())
        return false;
    const int ano = Competencia.left(4).toInt();
    const int mes = Competencia.mid(4, 2).toInt();
    // A code cut short fails here, since missing digits read as 0: 2014 alone leaves month 0.
    return ano >= 2007 && ano <= 2099 && mes >= 1 && mes <= kPeriodos;
}

}  // namespace vela
