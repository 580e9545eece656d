#pragma once
// The overview's charts drawn with QPainter into pictures for the one-page report: bars per
// category for one or two series, and a line over the quarters. Sizes are millimetres; the
// picture holds `pixelsPorMm` pixels per millimetre.
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <vector>

namespace vela::GraficoVisaoGeral {

struct TSerie {
    QString nome;
    QColor cor;
    std::vector<double> valores;  // one per category
};

// `inteiros`: the values are counts, so the axis steps by whole units.
QImage Barras(const QString &titulo, const QStringList &categorias, const std::vector<TSerie> &series,
              const QSizeF &tamanhoMm, double pixelsPorMm = 8.0, bool inteiros = false);
QImage Linha(const QString &titulo, const QStringList &categorias, const TSerie &serie, const QSizeF &tamanhoMm,
             double pixelsPorMm = 8.0);

// "1,5 mi", "350 mil", "12": the short labels of the value axis.
QString RotuloCurto(double valor);

}  // namespace vela::GraficoVisaoGeral
