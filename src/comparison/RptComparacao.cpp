/*
 * Builds the printable report of a comparison between a generated file and either a second file or
 * the quarter's current figures. Imprimir copies the rows it is given into a table, has Modelo lay
 * out a landscape page over the names of that table's columns, puts the sides' names into the
 * headings and sets the variables the layout refers to. kFiguras ties these steps together: its
 * names, order and widths drive the table columns, the headings, the detail cells and the totals.
 */
#include "comparison/RptComparacao.h"

#include "comparison/TextosComparacao.h"
#include "reports/RptCabecalho.h"
#include "sip/ItemCatalogo.h"

namespace vela::TRptComparacao {
namespace {

// Landscape page, 277 mm wide: quarter of occurrence, UF, item, situation, then events,
// beneficiaries and expense of each side with the difference.
constexpr double kOcorrencia = 18.0;
constexpr double kUf = 8.0;
constexpr double kItem = 78.0;
constexpr double kSituacao = 18.0;
constexpr double kInteiro = 14.0;
// The text columns take 18 + 8 + 78 + 18 = 122 mm and the figures 6 x 14 + 3 x 22 = 150 mm, so 272
// of the 277 mm are used. Widening a column by more than the 5 mm left pushes the last one off the
// page.
constexpr double kValor = 22.0;
// The line with [varTitulo] starts where the common header ends and is 5 mm high, which leaves 2
// mm before the column headings.
constexpr double kTopo = RptCabecalho::kAlturaCabecalhoTrimestre + 7.0;

// The same masks as in TextosComparacao::Inteiro and Valor; keep them equal so that the columns
// and the written totals show figures alike.
const QString kMascaraInteiro = QStringLiteral("###,###,###,##0");
const QString kMascaraValor = QStringLiteral("###,###,###,##0.00");

// `campo` is the column's name in the report table, `titulo` holds the two heading lines parted by
// '|', and `valor` marks an amount in cents, which takes the wider column and the mask with
// decimals.
struct TColuna {
    const char *campo;
    const char *titulo;
    bool valor;
};

// The order here is also the order of the values appended in Imprimir, which are matched by
// position. Each title needs its '|', since Modelo reads both halves.
const TColuna kFiguras[] = {
    {"ev_a", "Eventos|[antes]", false}, {"ev_d", "Eventos|[depois]", false}, {"ev_dif", "Eventos|Diferença", false},
    {"bn_a", "Benef.|[antes]", false},  {"bn_d", "Benef.|[depois]", false},  {"bn_dif", "Benef.|Diferença", false},
    {"dp_a", "Despesa|[antes]", true},  {"dp_d", "Despesa|[depois]", true},  {"dp_dif", "Despesa|Diferença", true},
};

// Left edge of a figure column, the text columns plus the widths of the figures before it. Column
// 0 starts at 122 mm, column 3 at 122 + 3 x 14 = 164 and column 8 at 122 + 6 x 14 + 2 x 22 = 250.
double XFigura(int coluna)
{
    double x = kOcorrencia + kUf + kItem + kSituacao;
    for (int i = 0; i < coluna; ++i)
        x += kFiguras[i].valor ? kValor : kInteiro;
    return x;
}

// Makes both the detail cell and its total, so the two share format, font size and alignment. With
// `soma` the element sums the column instead of showing one row's value.
TReportElement Figura(const QRectF &rect, const TColuna &coluna, bool soma)
{
    TReportElement element = FieldElement(
        rect, QString::fromLatin1(coluna.campo), coluna.valor ? TValueFormat::Cents : TValueFormat::Integer,
        coluna.valor ? kMascaraValor : kMascaraInteiro, Qt::AlignRight | Qt::AlignVCenter);
    element.font.pointSize = 7.0;
    if (soma) {
        element.aggregate = TAggregate::Sum;
        element.font.bold = true;
    }
    return element;
}

// Fills the definition band by band: headings, group header, detail and two closing summaries. It
// appends below what the common page header has already placed, so that header must be added
// first. Names in square brackets are table columns or variables and must match those used in
// Imprimir.
void Modelo(TReportDefinition &definition, double width)
{
    using RptCabecalho::Heading;
    TReportBand &header = definition.pageHeader;
    header.Add(TextElement(QRectF(0, RptCabecalho::kAlturaCabecalhoTrimestre, width, 5), QStringLiteral("[varTitulo]"),
                           Qt::AlignLeft, false, 7.0));
    const double topo = kTopo;
    header.Add(Heading(QRectF(0, topo + 4, kOcorrencia, 4), QStringLiteral("Ocorrência"), Qt::AlignLeft));
    header.Add(Heading(QRectF(kOcorrencia, topo + 4, kUf, 4), QStringLiteral("UF"), Qt::AlignLeft));
    header.Add(Heading(QRectF(kOcorrencia + kUf, topo + 4, kItem, 4), QStringLiteral("Item"), Qt::AlignLeft));
    header.Add(
        Heading(QRectF(kOcorrencia + kUf + kItem, topo + 4, kSituacao, 4), QStringLiteral("Situação"), Qt::AlignLeft));
    // The figures have two heading lines, the figure above and the side below, while the text
    // columns use just the lower one. "Eventos|[antes]" gives "Eventos" at `topo` and "[antes]" 4
    // mm lower.
    for (int i = 0; i < static_cast<int>(std::size(kFiguras)); ++i) {
        const QStringList titulo = QString::fromUtf8(kFiguras[i].titulo).split(QLatin1Char('|'));
        const double largura = kFiguras[i].valor ? kValor : kInteiro;
        header.Add(Heading(QRectF(XFigura(i), topo, largura, 4), titulo.at(0), Qt::AlignRight));
        header.Add(Heading(QRectF(XFigura(i), topo + 4, largura, 4), titulo.at(1), Qt::AlignRight));
    }
    header.Add(LineElement(QRectF(0, topo + 8.5, width, 0)));
    header.height = topo + 9.5;

    TReportGroup quadro;
    quadro.field = QStringLiteral("quadro");
    quadro.header.height = 6.0;
    quadro.header.Add(TextElement(QRectF(0, 1, width, 4.5), QStringLiteral("[quadro]"), Qt::AlignLeft, true, 8.0));
    definition.groups = {quadro};

    TReportBand &detail = definition.detail;
    detail.height = 4.5;
    detail.Add(FieldElement(QRectF(0, 0, kOcorrencia, 4.5), QStringLiteral("ocorrencia"), TValueFormat::Quarter));
    detail.Add(FieldElement(QRectF(kOcorrencia, 0, kUf, 4.5), QStringLiteral("uf")));
    // The item is the one detail cell that may grow, since a description can need more than one
    // line in its 77 mm. The millimetre taken off kItem keeps it apart from the situation column.
    TReportElement item = TextElement(QRectF(kOcorrencia + kUf, 0.2, kItem - 1, 4.3), QStringLiteral("[item]"));
    item.font.pointSize = 7.0;
    item.stretch = true;
    detail.Add(item);
    TReportElement situacao =
        FieldElement(QRectF(kOcorrencia + kUf + kItem, 0, kSituacao, 4.5), QStringLiteral("situacao"));
    situacao.font.pointSize = 7.0;
    detail.Add(situacao);
    for (int i = 0; i < static_cast<int>(std::size(kFiguras)); ++i)
        detail.Add(Figura(QRectF(XFigura(i), 0, kFiguras[i].valor ? kValor : kInteiro, 4.5), kFiguras[i], false));

    // The sums sit at the same XFigura positions as the detail cells, so each falls under its own
    // column.
    TReportBand total;
    total.height = 7.0;
    total.Add(LineElement(QRectF(0, 0.5, width, 0)));
    total.Add(TextElement(QRectF(kOcorrencia + kUf, 1, kItem + kSituacao, 5), QStringLiteral("[varTotal]"),
                          Qt::AlignLeft, true));
    for (int i = 0; i < static_cast<int>(std::size(kFiguras)); ++i)
        total.Add(Figura(QRectF(XFigura(i), 1, kFiguras[i].valor ? kValor : kInteiro, 5), kFiguras[i], true));
    definition.summaries.push_back(total);

    // A second summary, added after the total and so placed after it in the list. Its text has one
    // line per group and stretches to hold them.
    TReportBand grupos;
    grupos.height = 12.0;
    grupos.Add(TextElement(QRectF(0, 2, width, 5), QStringLiteral("Totais por grupo"), Qt::AlignLeft, true, 9.0));
    TReportElement texto = TextElement(QRectF(0, 7, width, 4.5), QStringLiteral("[varGrupos]"));
    texto.font.pointSize = 7.0;
    texto.stretch = true;
    grupos.Add(texto);
    definition.summaries.push_back(grupos);
}

// One group's three figures as running text. A figure that changed shows both sides and the signed
// difference, an equal one shows once: "eventos 10 → 12 (+2); beneficiários 5; despesa ...".
QString Par(const TFigurasComparadas &antes, const TFigurasComparadas &depois)
{
    using namespace TextosComparacao;
    const auto par = [](const QString &a, const QString &b, const QString &diferenca, bool igual) {
        return igual ? a : a + QStringLiteral(" → ") + b + QStringLiteral(" (") + diferenca + QLatin1Char(')');
    };
    return QStringLiteral("eventos ") +
           par(Inteiro(antes.eventos), Inteiro(depois.eventos), DiferencaInteiro(depois.eventos - antes.eventos),
               antes.eventos == depois.eventos) +
           QStringLiteral("; beneficiários ") +
           par(Inteiro(antes.beneficiarios), Inteiro(depois.beneficiarios),
               DiferencaInteiro(depois.beneficiarios - antes.beneficiarios),
               antes.beneficiarios == depois.beneficiarios) +
           QStringLiteral("; despesa ") +
           par(Valor(antes.despesa), Valor(depois.despesa), DiferencaValor(depois.despesa - antes.despesa),
               antes.despesa == depois.despesa);
}

}  // namespace

// The rows may be a filtered part of the comparison, and the total band sums just those. The
// heading's count and the group totals are read from `comparacao` and do not follow the filter.
// The row pointers must not be null and are read only during this call.
std::shared_ptr<TReport> Imprimir(const TComparacao &comparacao, const std::vector<const TLinhaComparacao *> &linhas,
                                  const QString &nomeOperadora, const QString &filtro)
{
    // Five text columns and then the nine of kFiguras. AppendRow below gives its 14 values in this
    // same order, before, after and difference for each figure, so a change here needs the same
    // change there.
    QStringList colunas{QStringLiteral("quadro"), QStringLiteral("ocorrencia"), QStringLiteral("uf"),
                        QStringLiteral("item"), QStringLiteral("situacao")};
    for (const TColuna &coluna : kFiguras)
        colunas << QString::fromLatin1(coluna.campo);
    TReportTable table(colunas);
    const bool doisArquivos = comparacao.com.has_value();
    for (const TLinhaComparacao *linha : linhas)
        table.AppendRow({TextosComparacao::Quadro(linha->tipo, linha->segmentacao), linha->ocorrencia, linha->uf,
                         QString(linha->sequencia + QLatin1Char(' ') + linha->descricao), linha->Situacao(doisArquivos),
                         linha->antes.eventos, linha->depois.eventos, linha->DiferencaEventos(),
                         linha->antes.beneficiarios, linha->depois.beneficiarios, linha->DiferencaBeneficiarios(),
                         linha->antes.despesa, linha->depois.despesa, linha->DiferencaDespesa()});

    TReportDefinition definition;
    // Set before the common header is added, since that call receives the definition and returns
    // the width Modelo works with.
    definition.orientation = TReportOrientation::Landscape;
    Modelo(definition, RptCabecalho::AddPageHeaderComTrimestre(definition));
    // The sides' names in the column headings.
    for (TReportElement &element : definition.pageHeader.elements) {
        // The placeholders must be replaced before the definition is moved into the report just
        // below.
        element.text.replace(QStringLiteral("[antes]"), comparacao.RotuloAntes());
        element.text.replace(QStringLiteral("[depois]"), comparacao.RotuloDepois());
    }
    auto report = std::make_shared<TReport>(std::move(definition), std::move(table));
    RptCabecalho::SetHeaderVariables(*report, kTitulo);
    report->SetVariable(QStringLiteral("lblNomeOperadora"), nomeOperadora);
    report->SetVariable(QStringLiteral("lblTrimestre"), RptCabecalho::TrimestreFormatado(comparacao.chave));
    report->SetVariable(QStringLiteral("varTitulo"),
                        QString(TextosComparacao::Titulo(comparacao) + QStringLiteral(" ") +
                                TextosComparacao::Resumo(comparacao) + QStringLiteral(" Filtro: ") + filtro +
                                QLatin1Char('.')));
    // Counts the rows received: one gives "Total (1 item)", three give "Total (3 itens)".
    report->SetVariable(QStringLiteral("varTotal"),
                        QString(QStringLiteral("Total (") +
                                TextosComparacao::Inteiro(static_cast<qint64>(linhas.size())) +
                                (linhas.size() == 1 ? QStringLiteral(" item)") : QStringLiteral(" itens)"))));
    QStringList grupos;
    for (const TTotalGrupo &grupo : comparacao.grupos)
        grupos << grupo.descricao + QStringLiteral(": ") + Par(grupo.antes, grupo.depois);
    report->SetVariable(QStringLiteral("varGrupos"), grupos.join(QLatin1Char('\n')));
    return report;
}

QString NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("Comparacao_Arquivo") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela::TRptComparacao
