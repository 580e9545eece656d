// The overview's charts write numbers as the rest of the page does: "." for thousands and ","
// for decimals on every value axis, on screen and on paper, and a printed chart keeps its thin
// strokes (a group's "I") when the page is drawn smaller than the picture.
#include "app_ui/QStringPrinter.h"
#include "overview/GraficoVisaoGeral.h"
#include "overview/ui/VisaoGeralGraficos.h"
#include "reports/ReportPainter.h"

#include <QPainter>
#include <QRegularExpression>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {
namespace {

TVisaoGeral Visao(qint64 eventos, Cents despesa)
{
    TVisaoGeral visao;
    visao.chave = {QStringLiteral("000019"), QStringLiteral("201404")};
    for (const char letra : QByteArrayLiteral("ABCDEFGHI")) {
        TGrupoVisaoGeral grupo;
        grupo.letra = QString(QLatin1Char(letra));
        grupo.eventos = letra == 'A' ? eventos : 0;
        grupo.despesa = letra == 'I' ? despesa : 0;
        visao.grupos.push_back(grupo);
    }
    visao.historico = {{QStringLiteral("201403"), despesa / 2}, {QStringLiteral("201404"), despesa}};
    return visao;
}

QStringList Rotulos(QChart *chart)
{
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical))
        if (auto *eixo = qobject_cast<QCategoryAxis *>(axis))
            return eixo->categoriesLabels();
    return {};
}

TEST(FormatosDosGraficosTest, ValueAxesWriteBrazilianNumbers)
{
    // A run of four digits (no thousands separator) or a decimal point.
    const QRegularExpression estrangeiro(QStringLiteral("\\d{4}|\\d\\.\\d{1,2}$|^\\d+\\.\\d$"));
    const struct {
        qint64 eventos;
        Cents despesa;
        const char *rotulo;  // one label the axes must show
    } casos[] = {
        {8000000000, 30000000000, "300,0 mi"},
        {8000000000, 30000000000, "8,0 bi"},
        {1, 50, "1"},
        {1200, 1250000, "5.000"},
    };
    for (const auto &caso : casos) {
        const TVisaoGeral visao = Visao(caso.eventos, caso.despesa);
        QStringList todos;
        for (QChart *chart : {VisaoGeralGraficos::Grupos(visao, false), VisaoGeralGraficos::Grupos(visao, true),
                              VisaoGeralGraficos::Historico(visao)}) {
            std::unique_ptr<QChart> dono(chart);
            const QStringList rotulos = Rotulos(chart);
            EXPECT_GE(rotulos.size(), 2) << chart->title().toStdString();
            for (const QString &rotulo : rotulos)
                EXPECT_FALSE(estrangeiro.match(rotulo).hasMatch())
                    << rotulo.toStdString() << " em " << chart->title().toStdString();
            todos << rotulos;
        }
        EXPECT_TRUE(todos.contains(QString::fromUtf8(caso.rotulo))) << todos.join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(GraficoVisaoGeral::RotuloCurto(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(GraficoVisaoGeral::RotuloCurto(8e9), QStringLiteral("8,0 bi"));
    EXPECT_EQ(GraficoVisaoGeral::RotuloCurto(5000), QStringLiteral("5.000"));
}

// A page drawn at a quarter of the picture's resolution, as the preview does at screen size.
TEST(FormatosDosGraficosTest, APictureDrawnSmallerKeepsItsThinStrokes)
{
    // Strokes one pixel wide at every phase of the reduction.
    QImage figura(320, 40, QImage::Format_RGB32);
    figura.fill(Qt::white);
    int tracos = 0;
    for (int x = 1; x < figura.width(); x += 9, ++tracos)
        for (int y = 0; y < figura.height(); ++y)
            figura.setPixel(x, y, qRgb(0, 0, 0));
    TReportPage pagina;
    TPageItem item;
    item.kind = TElementKind::Picture;
    item.rect = QRectF(0, 0, 40, 5);
    item.picture = figura;
    pagina.items.push_back(item);
    QImage tela(80, 10, QImage::Format_RGB32);
    tela.fill(Qt::white);
    {
        QPainter painter(&tela);
        TReportPainter::PaintPage(painter, pagina, 2.0);
    }
    int marcados = 0;
    for (int x = 0; x < tela.width(); ++x)
        marcados += qGray(tela.pixel(x, 5)) < 235 ? 1 : 0;
    EXPECT_GE(marcados, tracos - 1);
}

}  // namespace
}  // namespace vela::test
