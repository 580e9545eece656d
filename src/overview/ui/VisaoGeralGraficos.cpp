#include "overview/ui/VisaoGeralGraficos.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace vela::VisaoGeralGraficos {
namespace {

// Charts only draw: amounts become reais here and are never summed again.
double Reais(Cents cents) { return static_cast<double>(cents) / 100.0; }

QChart *NovoGrafico(const QString &titulo)
{
    auto *chart = new QChart;
    chart->setTitle(titulo);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Negative amounts (reversals) stay visible below zero.
void Eixos(QChart *chart, QAbstractSeries *series, const QStringList &categorias, double minimo, double maximo)
{
    auto *x = new QBarCategoryAxis(chart);
    x->append(categorias);
    auto *y = new QValueAxis(chart);
    y->setRange(minimo < 0 ? minimo * 1.1 : 0.0, maximo > 0 ? maximo * 1.1 : 1.0);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->applyNiceNumbers();
    // Labels show whole units: ticks closer than one unit (an empty or tiny quarter) would print
    // the same number twice, so the range widens to one unit per interval.
    const int intervalos = y->tickCount() - 1;
    if (y->max() - y->min() < intervalos)
        y->setRange(std::floor(y->min()), std::floor(y->min()) + intervalos);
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
            anterior->append(antes);
            minimo = std::min(minimo, antes);
            maximo = std::max(maximo, antes);
        }
    }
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
