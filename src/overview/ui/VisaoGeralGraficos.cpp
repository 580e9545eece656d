/*
 * Turns the figures of an already computed TVisaoGeral into Qt charts, without reading any data.
 * Grupos and Historico each start from NovoGrafico, fill a series in reais while tracking the
 * lowest and highest value, and pass both to Eixos. Eixos scales the value axis and takes its
 * labels from Rotulos. The series has to be in the chart before Eixos runs, because axes can only
 * be attached to a series the chart already holds.
 */
#include "overview/ui/VisaoGeralGraficos.h"

#include "framework/ZNString.h"
#include "overview/GraficoVisaoGeral.h"

#include <QSet>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace vela::VisaoGeralGraficos {
namespace {

// Charts only draw: amounts become reais here and are never summed again.
double Reais(Cents cents) { return static_cast<double>(cents) / 100.0; }

// The chart has no parent, so it belongs to whoever receives it until a chart view takes it.
QChart *NovoGrafico(const QString &titulo)
{
    auto *chart = new QChart;
    chart->setTitle(titulo);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The labels of the value axis as the rest of the page writes numbers ("." for thousands,
// "," for decimals), short where they can be ("1,5 mi"); written out when two short ones agree.
QStringList Rotulos(const std::vector<double> &valores, double passo)
{
    QStringList curtos;
    for (double valor : valores)
        curtos << GraficoVisaoGeral::RotuloCurto(valor);
    // The set drops repeats, so equal sizes mean that the short labels are all different. This
    // matters beyond legibility: QCategoryAxis ignores a label it already has, and that tick would
    // stay unlabelled.
    if (QSet<QString>(curtos.begin(), curtos.end()).size() == curtos.size())
        return curtos;
    QStringList longos;
    const QString mascara = passo < 1 ? QStringLiteral("###,###,###,##0.0") : QStringLiteral("###,###,###,##0");
    for (double valor : valores)
        longos << ZNNumber::FormatFloat(mascara, valor);
    return longos;
}

// Negative amounts (reversals) stay visible below zero.
void Eixos(QChart *chart, QAbstractSeries *series, const QStringList &categorias, double minimo, double maximo)
{
    auto *x = new QBarCategoryAxis(chart);
    x->append(categorias);
    // Round ticks from the plain axis; the labels are then written by us.
    QValueAxis escala;
    // Both callers start the extremes at zero, so zero is in the range. Each side in use gets a
    // tenth more room: a maximum of 200 gives 0 to 220. With no positive value the top is 1, which
    // keeps the range from being empty.
    escala.setRange(minimo < 0 ? minimo * 1.1 : 0.0, maximo > 0 ? maximo * 1.1 : 1.0);
    // This may change both the range and the number of ticks, so they are read only afterwards.
    escala.applyNiceNumbers();
    // Ticks closer than one unit (an empty or tiny quarter) would repeat a whole number, so the
    // range widens to one unit per interval.
    const int intervalos = escala.tickCount() - 1;
    // For example, 0 to 1 with five ticks has four intervals and becomes 0 to 4, a step of 1.
    if (escala.max() - escala.min() < intervalos)
        escala.setRange(std::floor(escala.min()), std::floor(escala.min()) + intervalos);
    const double passo = (escala.max() - escala.min()) / intervalos;
    std::vector<double> valores;
    for (int i = 0; i <= intervalos; ++i)
        valores.push_back(escala.min() + i * passo);
    const QStringList rotulos = Rotulos(valores, passo);
    auto *y = new QCategoryAxis(chart);
    y->setRange(escala.min(), escala.max());
    y->setTickCount(escala.tickCount());
    // The start value must be set before the first category is appended, since that category
    // begins there. The values are then appended in rising order, as the axis requires.
    y->setStartValue(escala.min());
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i <= intervalos; ++i)
        y->append(rotulos.at(i), valores[static_cast<size_t>(i)]);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

QChart *Grupos(const TVisaoGeral &visao, bool despesa)
{
    QChart *chart =
        NovoGrafico(despesa ? QStringLiteral("Despesa líquida por grupo (R$)") : QStringLiteral("Eventos por grupo"));
    auto *series = new QBarSeries(chart);
    const bool comparar = !visao.trimestreAnterior.isEmpty();
    // The key is built without an operator, just to format the quarter, which becomes the name of
    // the set in the legend.
    auto *anterior = comparar ? new QBarSet(TChaveRegistro{{}, visao.trimestreAnterior}.TrimestreFormatado()) : nullptr;
    auto *atual = new QBarSet(visao.chave.TrimestreFormatado());
    QStringList categorias;
    double minimo = 0;
    double maximo = 0;
    for (const TGrupoVisaoGeral &grupo : visao.grupos) {
        categorias << grupo.Rotulo();
        const double valor = despesa ? Reais(grupo.despesa) : static_cast<double>(grupo.eventos);
        atual->append(valor);
        minimo = std::min(minimo, valor);
        maximo = std::max(maximo, valor);
        if (anterior) {
            const std::optional<TVariacao> &variacao = despesa ? grupo.variacaoDespesa : grupo.variacaoEventos;
            const double antes =
                variacao ? (despesa ? Reais(variacao->anterior) : static_cast<double>(variacao->anterior)) : 0.0;
            // A group without a variation gets a zero bar rather than none: bars are matched to
            // categories by position, so a skipped one would shift the later groups.
            anterior->append(antes);
            minimo = std::min(minimo, antes);
            maximo = std::max(maximo, antes);
        }
    }
    // The previous quarter goes in first, so its bar stands to the left of the current one.
    if (anterior) {
        anterior->setColor(QColor(0xB0, 0xBE, 0xC5));
        series->append(anterior);
    }
    atual->setColor(QColor(0x2B, 0x57, 0x9A));
    series->append(atual);
    chart->addSeries(series);
    Eixos(chart, series, categorias, minimo, maximo);
    return chart;
}

QChart *Historico(const TVisaoGeral &visao)
{
    QChart *chart = NovoGrafico(QStringLiteral("Despesa líquida por trimestre de reconhecimento (R$)"));
    auto *series = new QLineSeries(chart);
    series->setName(QStringLiteral("Despesa líquida"));
    series->setPointsVisible(true);
    series->setColor(QColor(0x2B, 0x57, 0x9A));
    QStringList categorias;
    double minimo = 0;
    double maximo = 0;
    for (const TPontoHistorico &ponto : visao.historico) {
        const double valor = Reais(ponto.despesa);
        // The count before the label is added is the position of the point: 0 for the oldest
        // quarter, 1 for the next. The category axis centres its labels on these same whole
        // numbers.
        series->append(static_cast<double>(categorias.size()), valor);
        categorias << TChaveRegistro{{}, ponto.trimestre}.TrimestreFormatado();
        minimo = std::min(minimo, valor);
        maximo = std::max(maximo, valor);
    }
    chart->addSeries(series);
    Eixos(chart, series, categorias, minimo, maximo);
    chart->legend()->hide();
    return chart;
}

}  // namespace vela::VisaoGeralGraficos
