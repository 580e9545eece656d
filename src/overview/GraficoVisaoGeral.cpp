/*
 * Draws bar and line charts into in-memory pictures whose size is given in millimetres. Both entry
 * points create the picture, then build a frame object on it that paints background, border and
 * title, rounds the value axis and draws its grid. The bars or the line are then placed through
 * the frame's X and Y, which turn a category and a value into pixels. Category captions come last,
 * followed by the legend for bars. The data must be known before the frame is built, because its
 * range fixes the axis.
 */
#include "overview/GraficoVisaoGeral.h"

#include "framework/ZNString.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vela::GraficoVisaoGeral {
namespace {

// A target for the number of axis steps, not a promise: rounding the step up often leaves fewer,
// and an axis that crosses zero can get five.
constexpr int kDivisoes = 4;

// The frame every chart shares: title on top, the value axis on the left with its grid, the
// categories below and, for bars, the legend at the bottom.
class TQuadroGrafico {
public:
    // The plot area is set before Escala runs, because Escala draws the grid through Y and so
    // needs FArea. At least one category is assumed, so that LarguraCategoria never divides by
    // zero. The picture must outlive this object, whose painter stays open on it.
    TQuadroGrafico(QImage &imagem, double pixelsPorMm, const QString &titulo, double minimo, double maximo,
                   int categorias, bool legenda, bool inteiros = false)
        : FPainter(&imagem), FEscala(pixelsPorMm), FCategorias(std::max(categorias, 1))
    {
        FPainter.setRenderHint(QPainter::Antialiasing);
        FPainter.fillRect(imagem.rect(), Qt::white);
        FPainter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), Mm(0.2)));
        // One pixel less each way, or the right and bottom edges would fall outside the picture.
        FPainter.drawRect(QRectF(0, 0, imagem.width() - 1, imagem.height() - 1));
        FPainter.setFont(Fonte(2.6, true));
        FPainter.setPen(Qt::black);
        FPainter.drawText(QRectF(0, Mm(1), imagem.width(), Mm(4.5)), Qt::AlignCenter, titulo);
        // Leaves 16 mm at the left for the tick labels and 3 mm at the right. In a 56 mm high
        // picture with a legend the area runs from 7 to 47 mm, so 9 mm remain below for captions
        // and legend; without one, 5 mm remain.
        FArea = QRectF(Mm(16), Mm(7), imagem.width() - Mm(19), imagem.height() - Mm(legenda ? 16 : 12));
        Escala(minimo, maximo, inteiros);
    }

    // The centre of a category's slot: with slots 20 mm wide, category 0 lies 10 mm right of the
    // axis and category 1 lies 30 mm.
    double X(int categoria) const { return FArea.left() + (categoria + 0.5) * LarguraCategoria(); }
    // Pixels grow downwards, so a larger value gives a smaller y. Escala keeps FMaximo above
    // FMinimo, which this division needs.
    double Y(double valor) const { return FArea.bottom() - (valor - FMinimo) / (FMaximo - FMinimo) * FArea.height(); }
    double LarguraCategoria() const { return FArea.width() / FCategorias; }
    double Mm(double mm) const { return mm * FEscala; }
    // Sized in pixels, not points, so that text grows with the picture's resolution: 2.6 mm at 8
    // pixels per millimetre is 20.8, rounded to 21. Qt refuses a pixel size of zero, hence the
    // minimum of 1.
    QFont Fonte(double alturaMm, bool negrito = false) const
    {
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(std::max(1, static_cast<int>(std::lround(Mm(alturaMm)))));
        fonte.setBold(negrito);
        return fonte;
    }
    QPainter &Painter() { return FPainter; }
    const QRectF &Area() const { return FArea; }

    void Categorias(const QStringList &nomes)
    {
        FPainter.setFont(Fonte(2.3));
        FPainter.setPen(Qt::black);
        for (int i = 0; i < nomes.size(); ++i)
            FPainter.drawText(
                QRectF(X(i) - LarguraCategoria() / 2, FArea.bottom() + Mm(0.8), LarguraCategoria(), Mm(3.5)),
                Qt::AlignHCenter | Qt::AlignTop, nomes.at(i));
    }

    // One row without wrapping. The font is set first because the advance is measured with it: 4
    // mm up to the text, the width of the name, then 2 mm before the next entry.
    void Legenda(const std::vector<TSerie> &series)
    {
        FPainter.setFont(Fonte(2.3));
        double x = FArea.left();
        const double y = FArea.bottom() + Mm(5.5);
        for (const TSerie &serie : series) {
            FPainter.fillRect(QRectF(x, y + Mm(0.6), Mm(3), Mm(2.4)), serie.cor);
            FPainter.setPen(Qt::black);
            FPainter.drawText(QRectF(x + Mm(4), y, Mm(40), Mm(3.6)), Qt::AlignLeft | Qt::AlignVCenter, serie.nome);
            x += Mm(6) + FPainter.fontMetrics().horizontalAdvance(serie.nome);
        }
    }

private:
    // Round steps (1, 2 or 5 times a power of ten) that cover the values.
    void Escala(double minimo, double maximo, bool inteiros)
    {
        // Zero is kept inside the range, so that bars have a baseline even when the values all
        // share one sign.
        minimo = std::min(minimo, 0.0);
        maximo = std::max(maximo, 0.0);
        if (maximo - minimo <= 0)
            maximo = 1;
        // For 0 to 730 the raw step is 182.5 and its power of ten 100; the factors 1 and 2 give
        // 100 and 200, and 200 is the first to reach it. The axis then ends at 800.
        const double bruto = (maximo - minimo) / kDivisoes;
        const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
        double passo = potencia;
        // The factor 10 catches raw steps above five times the power: 750 passes over 100, 200 and
        // 500 and becomes 1000.
        for (double fator : {1.0, 2.0, 5.0, 10.0}) {
            passo = fator * potencia;
            if (passo >= bruto)
                break;
        }
        // Counts have no half: a tick between two whole numbers would be "0,5".
        if (inteiros)
            passo = std::max(passo, 1.0);
        // Both ends move outwards to a whole step, so -30 with a step of 50 starts the axis at
        // -50.
        FMinimo = std::floor(minimo / passo) * passo;
        FMaximo = std::ceil(maximo / passo) * passo;
        if (FMaximo <= FMinimo)
            FMaximo = FMinimo + passo;
        FPainter.setFont(Fonte(2.2));
        // The half step of tolerance keeps the last tick when repeated additions drift slightly
        // past FMaximo.
        for (double valor = FMinimo; valor <= FMaximo + passo / 2; valor += passo) {
            const double y = Y(valor);
            // The zero line is darker. It is recognised by nearness, since a sum of fractional
            // steps may miss exact zero.
            FPainter.setPen(
                QPen(std::abs(valor) < passo / 2 ? QColor(0x60, 0x60, 0x60) : QColor(0xE0, 0xE0, 0xE0), Mm(0.15)));
            FPainter.drawLine(QPointF(FArea.left(), y), QPointF(FArea.right(), y));
            FPainter.setPen(QColor(0x40, 0x40, 0x40));
            FPainter.drawText(QRectF(0, y - Mm(1.8), FArea.left() - Mm(1), Mm(3.6)), Qt::AlignRight | Qt::AlignVCenter,
                              RotuloCurto(valor));
        }
    }

    QPainter FPainter;
    double FEscala;
    int FCategorias;
    QRectF FArea;
    // The ends of the axis after rounding, not the extremes of the data; set by Escala before its
    // first call to Y.
    double FMinimo = 0;
    double FMaximo = 1;
};

// The pixels are undefined until the frame fills them with white. A size of 93 x 56 mm at 8 pixels
// per millimetre gives 744 x 448.
QImage NovaImagem(const QSizeF &tamanhoMm, double pixelsPorMm)
{
    QImage imagem(static_cast<int>(std::lround(tamanhoMm.width() * pixelsPorMm)),
                  static_cast<int>(std::lround(tamanhoMm.height() * pixelsPorMm)), QImage::Format_RGB32);
    // Records the real resolution in the picture, 8000 dots per metre for 8 pixels per millimetre,
    // so its size in millimetres can be recovered.
    imagem.setDotsPerMeterX(static_cast<int>(std::lround(pixelsPorMm * 1000)));
    imagem.setDotsPerMeterY(static_cast<int>(std::lround(pixelsPorMm * 1000)));
    return imagem;
}

}  // namespace

QString RotuloCurto(double valor)
{
    // The thresholds look at the magnitude, so that a negative value is shortened like its
    // positive twin.
    const double magnitude = std::abs(valor);
    if (magnitude >= 1e9)
        return ZNNumber::FormatFloat(QStringLiteral("###,##0.0"), valor / 1e9) + QStringLiteral(" bi");
    if (magnitude >= 1e6)
        return ZNNumber::FormatFloat(QStringLiteral("###,##0.0"), valor / 1e6) + QStringLiteral(" mi");
    // Thousands are shortened from 10,000 on; 9,500 is still written in full.
    if (magnitude >= 1e4)
        return ZNNumber::FormatFloat(QStringLiteral("###,##0"), valor / 1e3) + QStringLiteral(" mil");
    if (magnitude < 10 && valor != std::floor(valor))
        return ZNNumber::FormatFloat(QStringLiteral("##0.0"), valor);
    return ZNNumber::FormatFloat(QStringLiteral("###,##0"), valor);
}

QImage Barras(const QString &titulo, const QStringList &categorias, const std::vector<TSerie> &series,
              const QSizeF &tamanhoMm, double pixelsPorMm, bool inteiros)
{
    QImage imagem = NovaImagem(tamanhoMm, pixelsPorMm);
    double minimo = 0;
    double maximo = 0;
    for (const TSerie &serie : series)
        for (double valor : serie.valores) {
            minimo = std::min(minimo, valor);
            maximo = std::max(maximo, valor);
        }
    TQuadroGrafico quadro(imagem, pixelsPorMm, titulo, minimo, maximo, static_cast<int>(categorias.size()), true,
                          inteiros);
    // A group of bars takes 80 % of its slot, shared by the series: two series get 40 % each. The
    // minimum of 1 avoids dividing by zero when there are no series.
    const double largura = quadro.LarguraCategoria() * 0.8 / std::max<size_t>(series.size(), 1);
    for (size_t s = 0; s < series.size(); ++s) {
        // Stops at the shorter of captions and values, so lists of unequal length are not read
        // past their end.
        for (int i = 0; i < categorias.size() && i < static_cast<int>(series[s].valores.size()); ++i) {
            // Starts 40 % left of the centre, which centres the whole group in its slot; each
            // further series moves one bar to the right.
            const double x = quadro.X(i) - quadro.LarguraCategoria() * 0.4 + static_cast<double>(s) * largura;
            // One of the two edges is the zero line. For -5 the top is Y(0) and the base Y(-5), so
            // the bar hangs below zero and its height stays positive.
            const double topo = quadro.Y(std::max(series[s].valores[i], 0.0));
            const double base = quadro.Y(std::min(series[s].valores[i], 0.0));
            quadro.Painter().fillRect(QRectF(x, topo, largura * 0.92, base - topo), series[s].cor);
        }
    }
    quadro.Categorias(categorias);
    quadro.Legenda(series);
    return imagem;
}

QImage Linha(const QString &titulo, const QStringList &categorias, const TSerie &serie, const QSizeF &tamanhoMm,
             double pixelsPorMm)
{
    QImage imagem = NovaImagem(tamanhoMm, pixelsPorMm);
    // With no values both iterators are the end and must not be dereferenced; the frame then gets
    // 0 and 0, which Escala widens to 0 to 1.
    const auto [menor, maior] = std::minmax_element(serie.valores.begin(), serie.valores.end());
    TQuadroGrafico quadro(imagem, pixelsPorMm, titulo, serie.valores.empty() ? 0 : *menor,
                          serie.valores.empty() ? 0 : *maior, static_cast<int>(categorias.size()), false);
    QPainterPath caminho;
    const int pontos = std::min(static_cast<int>(categorias.size()), static_cast<int>(serie.valores.size()));
    for (int i = 0; i < pontos; ++i) {
        const QPointF ponto(quadro.X(i), quadro.Y(serie.valores[i]));
        if (i == 0)
            caminho.moveTo(ponto);
        else
            caminho.lineTo(ponto);
    }
    QPainter &painter = quadro.Painter();
    painter.setPen(QPen(serie.cor, quadro.Mm(0.5)));
    // Without this a brush would fill the shape enclosed by the open line.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(caminho);
    painter.setBrush(serie.cor);
    // The dots are drawn over the line, and they keep a single quarter visible, where the path has
    // no segment to draw.
    for (int i = 0; i < pontos; ++i)
        painter.drawEllipse(QPointF(quadro.X(i), quadro.Y(serie.valores[i])), quadro.Mm(0.8), quadro.Mm(0.8));
    quadro.Categorias(categorias);
    return imagem;
}

}  // namespace vela::GraficoVisaoGeral
