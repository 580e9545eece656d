/*
 * Lays an already calculated overview out as one band of a portrait report, without reading the
 * database. Imprimir calls the section functions from top to bottom: each places its elements at
 * millimetre positions through a shared TPagina and returns the y where the next one may start.
 * The last y becomes the height of the band. Texts live in variables of the report while the band
 * holds references to them, so the band belongs with the report it was filled for.
 */
#include "overview/RptVisaoGeral.h"

#include "framework/ZNString.h"
#include "overview/GraficoVisaoGeral.h"
#include "reports/RptCabecalho.h"
#include "sip/ItemCatalogo.h"

namespace vela::TRptVisaoGeral {
namespace {

const QString kMascaraInteiro = QStringLiteral("###,###,###,##0");
const QString kMascaraValor = QStringLiteral("###,###,###,##0.00");
// The charts use this colour for the quarter itself and the next one for the quarter it is
// compared to.
const QColor kAtual(0x2B, 0x57, 0x9A);
const QColor kAnterior(0xB0, 0xBE, 0xC5);
const QColor kDestaque(0xFF, 0xE0, 0xB2);
// Height in millimetres of a text row; the tables and the status lines advance by it, so changing
// it moves everything below.
constexpr double kLinha = 4.0;

QString Inteiro(qint64 value) { return ZNNumber::FormatInteger(kMascaraInteiro, value); }
QString Valor(Cents value) { return ZNNumber::FormatCents(kMascaraValor, value); }
// Builds a key without an operator just to reuse the key's own formatting of a quarter.
QString Trimestre(const QString &codigo) { return TChaveRegistro{{}, codigo}.TrimestreFormatado(); }
// For the charts alone, which plot doubles: 123456 cents become 1234.56. The tables format the
// whole cents directly.
double Reais(Cents cents) { return static_cast<double>(cents) / 100.0; }

// Texts of the data go in through variables, so that nothing in them is read as a reference.
class TPagina {
public:
    // Keeps references to both arguments, so the band must stay in place until the last element
    // has been added.
    TPagina(TReportBand &band, TReport &report) : FBand(band), FReport(report) {}

    // Each call takes a new variable, varTexto0, varTexto1 and so on, and the element holds just
    // the bracketed name. The numbering starts at zero in each TPagina, so two of them on one
    // report would overwrite each other's texts.
    void Texto(const QRectF &rect, const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft,
               bool negrito = false, double tamanho = 7.5)
    {
        const QString nome = QStringLiteral("varTexto%1").arg(FTextos++);
        FReport.SetVariable(nome, texto);
        FBand.Add(TextElement(rect, QLatin1Char('[') + nome + QLatin1Char(']'), alinhamento, negrito, tamanho));
    }
    // The rectangle decides place and size on the page. Callers draw the picture for the same
    // millimetres, or it would not keep its proportions.
    void Figura(const QRectF &rect, const QImage &imagem)
    {
        TReportElement element;
        element.kind = TElementKind::Picture;
        element.rect = rect;
        element.picture = imagem;
        FBand.Add(element);
    }
    void Caixa(const QRectF &rect, const QColor &cor) { FBand.Add(BoxElement(rect, cor, 0.0)); }
    void Linha(double y, double largura) { FBand.Add(LineElement(QRectF(0, y, largura, 0))); }

private:
    TReportBand &FBand;
    TReport &FReport;
    // Number of the next text variable; it must not go back while the report is being filled.
    int FTextos = 0;
};

// Prints a heading and six label and value rows, 4.5 mm apart from y = 7, so the section ends at
// 34 and the next starts at 35 whatever the data holds.
double Situacao(TPagina &pagina, const TVisaoGeral &visao, double largura)
{
    pagina.Texto(QRectF(0, 1, largura, 5), QStringLiteral("Situação do trimestre"), Qt::AlignLeft, true, 9.0);
    QString arquivo = QStringLiteral("nenhum arquivo gerado");
    QString hash;
    // Without a generated file the hash row is still printed, with an empty value, so that the
    // layout below does not shift.
    if (visao.ultimoArquivo) {
        // The number is filled in first, then date and name together: the two-text form of arg
        // replaces both in one pass, so a percent sign and digit inside a file name are not taken
        // for a placeholder.
        arquivo = QStringLiteral("sequencial %1, gerado em %2, %3")
                      .arg(visao.ultimoArquivo->sequencial)
                      .arg(VisaoGeral::TextoDataHora(visao.ultimoArquivo->geradoEm), visao.ultimoArquivo->nomeArquivo);
        hash = visao.ultimoArquivo->hash;
    }
    const std::pair<QString, QString> linhas[] = {
        {QStringLiteral("Registro:"),
         QStringLiteral("Registro ANS ") + ZNString::FormatMask(visao.chave.operadora, TFormatMask::fmRegistroANS) +
             QStringLiteral("   CNPJ ") + ZNString::FormatMask(visao.cnpj, TFormatMask::fmCNPJ) +
             QStringLiteral("   Apontamento ") + visao.tipoApontamento},
        {QStringLiteral("Movimento:"), Inteiro(visao.linhas) + QStringLiteral(" linhas de movimento")},
        {QStringLiteral("Validação:"), visao.TextoValidacao()},
        {QStringLiteral("Último arquivo:"), arquivo},
        {QStringLiteral("Hash:"), hash},
        {QStringLiteral("Próximo passo:"), visao.TextoProximoPasso()},
    };
    double y = 7;
    for (const auto &[rotulo, valor] : linhas) {
        pagina.Texto(QRectF(0, y, 28, kLinha), rotulo, Qt::AlignLeft, true);
        pagina.Texto(QRectF(28, y, largura - 28, kLinha), valor);
        y += kLinha + 0.5;
    }
    return y + 1;
}

// Draws two charts side by side and a line of explanation below them. The captions and the four
// series get one entry per group in the same loop, so an index means the same group in all of
// them.
double Graficos(TPagina &pagina, const TVisaoGeral &visao, double largura, double y)
{
    QStringList categorias;
    GraficoVisaoGeral::TSerie eventos{visao.chave.TrimestreFormatado(), kAtual, {}};
    GraficoVisaoGeral::TSerie despesa{visao.chave.TrimestreFormatado(), kAtual, {}};
    GraficoVisaoGeral::TSerie eventosAntes{Trimestre(visao.trimestreAnterior), kAnterior, {}};
    GraficoVisaoGeral::TSerie despesaAntes{Trimestre(visao.trimestreAnterior), kAnterior, {}};
    for (const TGrupoVisaoGeral &grupo : visao.grupos) {
        categorias << grupo.Rotulo();
        eventos.valores.push_back(static_cast<double>(grupo.eventos));
        despesa.valores.push_back(Reais(grupo.despesa));
        // A group without a comparison counts as zero; skipping it would shift the bars of the
        // following groups.
        eventosAntes.valores.push_back(grupo.variacaoEventos ? static_cast<double>(grupo.variacaoEventos->anterior)
                                                             : 0);
        despesaAntes.valores.push_back(grupo.variacaoDespesa ? Reais(grupo.variacaoDespesa->anterior) : 0);
    }
    // An empty previous quarter means there is no comparison: the charts then show one series and
    // the text says why.
    const bool comparar = !visao.trimestreAnterior.isEmpty();
    // Two equal halves with a 4 mm gap: a width of 190 mm would give 93 mm each.
    const double meia = (largura - 4) / 2;
    const QSizeF tamanho(meia, 56);
    // The earlier quarter is passed first, which puts its bar to the left of the current one. The
    // final true makes the axis step by whole events.
    pagina.Figura(QRectF(0, y, meia, 56),
                  GraficoVisaoGeral::Barras(QStringLiteral("Eventos por grupo"), categorias,
                                            comparar ? std::vector{eventosAntes, eventos} : std::vector{eventos},
                                            tamanho, 8.0, true));
    // Amounts of money may have fractional steps, so the whole-unit axis is not requested here.
    pagina.Figura(QRectF(meia + 4, y, meia, 56),
                  GraficoVisaoGeral::Barras(QStringLiteral("Despesa líquida por grupo (R$)"), categorias,
                                            comparar ? std::vector{despesaAntes, despesa} : std::vector{despesa},
                                            tamanho));
    // 56 mm of chart and 2 mm of space.
    y += 58;
    pagina.Texto(QRectF(0, y, largura, kLinha),
                 comparar ? QStringLiteral("Comparado a %1. Grupos marcados com * variaram mais de %2 % em eventos ou "
                                           "em despesa.")
                                .arg(Trimestre(visao.trimestreAnterior))
                                .arg(visao.limiteVariacao)
                          : QStringLiteral("O banco de dados não tem o trimestre anterior desta operadora: não há "
                                           "comparação."),
                 Qt::AlignLeft, false, 7.0);
    return y + kLinha + 2;
}

// Prints a header, a rule and one row per group. The table grows with the number of groups, and
// the returned y carries that growth on to the sections below.
double Grupos(TPagina &pagina, const TVisaoGeral &visao, double largura, double y)
{
    // Five columns need six edges. The last edge is the page width, which must therefore stay
    // above 165; each cell ends 1 mm before the next column.
    const double colunas[] = {0, 78, 103, 125, 165, largura};
    const QString titulos[] = {QStringLiteral("Grupo"), QStringLiteral("Eventos"), QStringLiteral("Var."),
                               QStringLiteral("Despesa líquida"), QStringLiteral("Var.")};
    for (int c = 0; c < 5; ++c)
        pagina.Texto(QRectF(colunas[c], y, colunas[c + 1] - colunas[c] - 1, kLinha), titulos[c],
                     c == 0 ? Qt::AlignLeft : Qt::AlignRight, true, 7.0);
    y += kLinha;
    pagina.Linha(y, largura);
    for (const TGrupoVisaoGeral &grupo : visao.grupos) {
        // The box is added before the row's texts, so that a band painted in the order of its
        // elements keeps them on top. It starts 0.2 mm lower to leave the header rule visible.
        if (grupo.Destacado())
            pagina.Caixa(QRectF(0, y + 0.2, largura, kLinha - 0.2), kDestaque);
        // The order must follow the titles. A dash means that nothing was compared, which differs
        // from a change of zero.
        const QString valores[] = {
            grupo.descricao, Inteiro(grupo.eventos),
            grupo.variacaoEventos ? VisaoGeral::TextoVariacao(*grupo.variacaoEventos) : QStringLiteral("–"),
            Valor(grupo.despesa),
            grupo.variacaoDespesa ? VisaoGeral::TextoVariacao(*grupo.variacaoDespesa) : QStringLiteral("–")};
        for (int c = 0; c < 5; ++c)
            pagina.Texto(QRectF(colunas[c], y, colunas[c + 1] - colunas[c] - 1, kLinha), valores[c],
                         c == 0 ? Qt::AlignLeft : Qt::AlignRight, false, 7.0);
        y += kLinha;
    }
    return y + 2;
}

// Prints one row per table of the overview, also for those without movement, whose totals are then
// zero.
double Quadros(TPagina &pagina, const TVisaoGeral &visao, double largura, double y)
{
    pagina.Texto(QRectF(0, y, largura, 5), QStringLiteral("Movimento por contratação e segmentação (itens do topo)"),
                 Qt::AlignLeft, true, 9.0);
    y += 5.5;
    const double colunas[] = {0, 90, 115, 145, largura};
    const QString titulos[] = {QStringLiteral("Contratação / Segmentação"), QStringLiteral("Linhas"),
                               QStringLiteral("Eventos"), QStringLiteral("Despesa líquida")};
    for (int c = 0; c < 4; ++c)
        pagina.Texto(QRectF(colunas[c], y, colunas[c + 1] - colunas[c] - 1, kLinha), titulos[c],
                     c == 0 ? Qt::AlignLeft : Qt::AlignRight, true, 7.0);
    y += kLinha;
    pagina.Linha(y, largura);
    for (const TQuadroVisaoGeral &quadro : visao.quadros) {
        // Events and expense are added up here from the items, while the number of lines was
        // counted beforehand and is taken as it is.
        qint64 eventos = 0;
        Cents despesa = 0;
        for (const TItemVisaoGeral &item : quadro.itens) {
            eventos += item.eventos;
            despesa += item.despesa;
        }
        const QString valores[] = {quadro.nomeContratacao + QStringLiteral(" / ") + quadro.nomeSegmentacao,
                                   Inteiro(quadro.linhas), Inteiro(eventos), Valor(despesa)};
        for (int c = 0; c < 4; ++c)
            pagina.Texto(QRectF(colunas[c], y, colunas[c + 1] - colunas[c] - 1, kLinha), valores[c],
                         c == 0 ? Qt::AlignLeft : Qt::AlignRight, false, 7.0);
        y += kLinha;
    }
    return y + 1;
}

}  // namespace

// Builds the report in one pass. The y returned by each section feeds the next, so a section can
// change its height without the others being touched.
std::shared_ptr<TReport> Imprimir(const TVisaoGeral &visao)
{
    auto report = std::make_shared<TReport>();
    TReportDefinition &definition = report->Definition();
    definition.orientation = TReportOrientation::Portrait;
    const double largura = RptCabecalho::AddPageHeaderComTrimestre(definition);
    // Adds 2 mm below the header so that the first heading does not touch it.
    definition.pageHeader.height = RptCabecalho::kAlturaCabecalhoTrimestre + 2;
    TReportBand band;
    TPagina pagina(band, *report);
    double y = Situacao(pagina, visao, largura);
    y = Graficos(pagina, visao, largura, y);
    y = Grupos(pagina, visao, largura, y);
    // Quarter captions and values are filled in pairs, in the order of the history, because the
    // line chart joins the points in that order.
    QStringList trimestres;
    GraficoVisaoGeral::TSerie historico{QStringLiteral("Despesa líquida"), kAtual, {}};
    for (const TPontoHistorico &ponto : visao.historico) {
        trimestres << Trimestre(ponto.trimestre);
        historico.valores.push_back(Reais(ponto.despesa));
    }
    pagina.Figura(QRectF(0, y, largura, 40),
                  GraficoVisaoGeral::Linha(QStringLiteral("Despesa líquida por trimestre de reconhecimento (R$)"),
                                           trimestres, historico, QSizeF(largura, 40)));
    // The history chart returns no y of its own: its 40 mm and a 2 mm gap are added here.
    y = Quadros(pagina, visao, largura, y + 42);
    // Set once the last section is placed, and before the move below, which leaves the local band
    // without its contents.
    band.height = y;
    definition.summaries.push_back(std::move(band));
    RptCabecalho::SetHeaderVariables(*report, kTitulo);
    report->SetVariable(QStringLiteral("lblNomeOperadora"), visao.nome);
    report->SetVariable(QStringLiteral("lblTrimestre"),
                        QString(QStringLiteral("Trimestre de Reconhecimento: ") + visao.chave.TrimestreFormatado()));
    report->SetTitle(kTitulo);
    return report;
}

QString NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("Visao_Geral") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela::TRptVisaoGeral
