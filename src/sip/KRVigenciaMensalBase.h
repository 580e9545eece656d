#pragma once
// Month codes AAAAMM: the same arithmetic as quarters with twelve periods a year.
#include "sip/CompetenciaBase.h"

#include <QDate>
#include <QStringList>

namespace vela {

class TKRVigenciaMensalBase : public TKRCompetenciaBase {
public:
    // Characters 5-6.
    static QString GetMes(const QString &Competencia);
    static QString GetProximo(const QString &Competencia);
    static QString GetAnterior(const QString &Competencia);
    static QString GetNProximo(const QString &Competencia, int QtCompetenciasAvancar);
    static QString GetNAnterior(const QString &Competencia, int QtCompetenciasRegredir);
    static QString GetPrimeiroDoAnoAtual(const QString &Competencia);
    static QString GetUltimoDoAnoAtual(const QString &Competencia);
    static QString GetPrimeiroDoAnoAnterior(const QString &Competencia);
    static QString GetUltimoDoAnoAnterior(const QString &Competencia);
    // Every month from the first to the last code; raises when the first is later.
    static QStringList GetLista(const QString &CompetenciaInicial, const QString &CompetenciaFinal,
                                bool incluiBarra = false);
    static QStringList GetListaNProximas(const QString &CompetenciaInicial, int QtdCompetenciasAvancar);
    static QStringList GetListaNAnteriores(const QString &CompetenciaInicial, int QtdCompetenciasRegredir);
    static int GetMesesDiferenca(const QString &CompetenciaInicial, const QString &CompetenciaFinal);
    // First day of the month.
    static QDate CompetenciaParaData(const QString &Competencia);
    static QString DataParaCompetencia(const QDate &data, bool incluiBarra = false);
    // The quarter code (AAAATT) that holds the month.
    static QString ConverterParaTrimestral(const QString &Competencia);
    // "Janeiro" ... "Dezembro"; empty for a month outside 01-12.
    static QString GetNomeMes(const QString &Competencia);
    // Year, "/", the first three letters of the month's name (2014/Abr).
    static QString GetAnoENomeMes(const QString &Competencia);
    // Digits only, year 2007-2099, month 01-12; empty only when podeVazio.
    static bool Validar(const QString &Competencia, bool podeVazio = false);

private:
    static constexpr int kPeriodos = 12;
};

}  // namespace vela
