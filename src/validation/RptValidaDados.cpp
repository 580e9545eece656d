/*
 * Turns validation findings into a portrait report with one detail row per finding, in the order
 * the caller gives them. Imprimir fills a two-column table, has the shared page header and then
 * Modelo lay out the definition, and joins both into the report before setting its page variables.
 * The column names tipo and Erro tie table and layout together, so they must change in both
 * places.
 */
#include "validation/RptValidaDados.h"

#include "reports/RptCabecalho.h"
#include "sip/ItemCatalogo.h"

namespace vela {
namespace {

// Portrait page, 190 mm wide: type, board (printed empty) and the finding's text.
constexpr double kTipo = 16.0;
constexpr double kQuadro = 18.0;
constexpr double kTopo = RptCabecalho::kAlturaCabecalhoTrimestre + 1.0;

void Modelo(TReportDefinition &definition, double width)
{
    using RptCabecalho::Heading;
    TReportBand &header = definition.pageHeader;
    header.Add(Heading(QRectF(1, kTopo, kTipo - 1, 5), QStringLiteral("Tipo"), Qt::AlignLeft));
    header.Add(Heading(QRectF(kTipo, kTopo, kQuadro, 5), QStringLiteral("Quadro"), Qt::AlignLeft));
    header.Add(
        Heading(QRectF(kTipo + kQuadro, kTopo, width - kTipo - kQuadro, 5), QStringLiteral("Erro"), Qt::AlignLeft));
    header.Add(LineElement(QRectF(0, kTopo + 5.5, width, 0)));
    header.height = kTopo + 7.0;

    TReportBand &detail = definition.detail;
    detail.height = 6.0;
    detail.Add(FieldElement(QRectF(1, 0.5, kTipo - 1, 4), QStringLiteral("tipo")));
    TReportElement erro =
        TextElement(QRectF(kTipo + kQuadro, 0.5, width - kTipo - kQuadro - 1, 4), QStringLiteral("[Erro]"));
    // Lets the text grow past its 4 mm, since a finding holds several lines. It may use the given
    // width less 35, so 190 leaves 155.
    erro.stretch = true;
    detail.Add(erro);
    // A thin line above each finding; its text may run over several lines.
    detail.Add(LineElement(QRectF(0, 0, width, 0), 0.05));
}

}  // namespace

std::shared_ptr<TReport> TRptValidaDados::Imprimir(const std::vector<TErroValidacao> &achados)
{
    FMSGErro.clear();
    if (achados.empty()) {
        FMSGErro = QStringLiteral("Não existem informações a serem impressas !");
        return nullptr;
    }
    TReportTable table({QStringLiteral("tipo"), QStringLiteral("Erro")});
    for (const TErroValidacao &achado : achados)
        table.AppendRow({achado.tipo, achado.Erro});

    TReportDefinition definition;
    definition.orientation = TReportOrientation::Portrait;
    // The shared header must be in the definition before Modelo runs. As an argument it is
    // evaluated first and also yields the width; Modelo then adds its headings below it and sets
    // the final height of the band.
    Modelo(definition, RptCabecalho::AddPageHeaderComTrimestre(definition));
    auto report = std::make_shared<TReport>(std::move(definition), std::move(table));
    RptCabecalho::SetHeaderVariables(*report, kTitulo);
    report->SetVariable(QStringLiteral("lblNomeOperadora"), FNomeOperadora);
    report->SetVariable(QStringLiteral("lblTrimestre"), QString(QStringLiteral("Trimestre de Reconhecimento: ") +
                                                                RptCabecalho::TrimestreFormatado(FChave)));
    return report;
}

QString TRptValidaDados::NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("Valida_Dados") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela
