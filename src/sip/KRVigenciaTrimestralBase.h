#pragma once
// Quarter codes AAAATT (quarter 01 = January to March ... 04 = October to December).
// Operations marked "strip" accept the code with or without "/"; the others read by position.
#include "sip/CompetenciaBase.h"

#include <QDate>
#include <QStringList>

namespace vela {

class TKRVigenciaTrimestralBase : public TKRCompetenciaBase {
public:
    // Characters 5-6.
    static QString GetTrimestre(const QString &Competencia);
    // Strip; 04 wraps to 01 of the next year.
    static QString GetProximo(const QString &Competencia);
    // Strip; 01 wraps to 04 of the previous year.
    static QString GetAnterior(const QString &Competencia);
    // GetProximo / GetAnterior applied N times; N = 0 returns the input unchanged.
    static QString GetNProximo(const QString &Competencia, int QtCompetenciasAvancar);
    static QString GetNAnterior(const QString &Competencia, int QtCompetenciasRegredir);
    static QString GetPrimeiroDoAnoAtual(const QString &Competencia);
    static QString GetUltimoDoAnoAtual(const QString &Competencia);
    static QString GetPrimeiroDoAnoAnterior(const QString &Competencia);
    static QString GetUltimoDoAnoAnterior(const QString &Competencia);
    // Every quarter from the first to the last code, both included, ascending. A first code
    // after the last one gives only what the year loop reaches (often nothing); never raises.
    static QStringList GetLista(const QString &CompetenciaInicial, const QString &CompetenciaFinal,
                                bool incluiBarra = false);
    static QStringList GetListaNProximas(const QString &CompetenciaInicial, int QtdCompetenciasAvancar);
    static QStringList GetListaNAnteriores(const QString &CompetenciaInicial, int QtdCompetenciasRegredir);
    // Number of quarters from the first code to the second; raises when the first is later.
    static int GetMesesDiferenca(const QString &CompetenciaInicial, const QString &CompetenciaFinal);
    // Month code of the quarter's last month; empty for a quarter number outside 01-04.
    static QString ConverterParaMensal(const QString &Competencia);
    // First day of the quarter.
    static QDate CompetenciaParaData(const QString &Competencia);
    // First / last day of the quarter; today for a quarter number outside 01-04.
    static QDate GetDataInicioTrimestre(const QString &Trimestre);
    static QDate GetDataFinalTrimestre(const QString &Trimestre);
    // The latest quarter whose closing month has been reached on the date (the quarter
    // that can be submitted then): March-May give 01, ..., December 04, January and
    // February 04 of the previous year.
    static QString DataParaCompetencia(const QDate &data, bool incluiBarra = false);
    // The calendar quarter of the date.
    static QString DataParaCompetencia2(const QDate &data, bool incluiBarra = false);
    // "MARÇO", "JUNHO", "SETEMBRO", "DEZEMBRO"; empty for another quarter number.
    static QString GetMesStr(const QString &Competencia);

private:
    static constexpr int kPeriodos = 4;
    static QString Formatar(const QString &code, bool incluiBarra);
};

}  // namespace vela
