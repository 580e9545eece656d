/*
 * Turns the error lines of a refused file into a landscape report. Imprimir copies them into a
 * three-column table, has Modelo lay out the page header and the detail band over the common
 * quarterly header, and joins layout and table in one TReport. The two halves meet only by column
 * name, so a name in Modelo must be one that Imprimir gives the table.
 */
#include "import/RptErrosImportacao.h"

#include "framework/ZNString.h"
#include "reports/RptCabecalho.h"
#include "sip/ItemCatalogo.h"

namespace vela {
namespace {

// Landscape page, 277 mm wide: line number, original content and messages, both texts
// broken into as many lines as they need.
constexpr double kLinha = 16.0;
// The error column takes the rest of the page: on a width of 277 its text gets 277 - 16 - 125 - 3
// = 133.
constexpr double kConteudo = 125.0;
// The column headings hang 1 mm below the common header and move with its height.
constexpr double kTopo = RptCabecalho::kAlturaCabecalhoTrimestre + 1.0;

void Modelo(TReportDefinition &definition, double width)
{
    using RptCabecalho::Heading;
    TReportBand &header = definition.pageHeader;
    header.Add(Heading(QRectF(0, kTopo, kLinha - 2, 5), QStringLiteral("Linha"), Qt::AlignRight));
    header.Add(Heading(QRectF(kLinha, kTopo, kConteudo, 5), QStringLiteral("Conteúdo original na linha do arquivo"),
                       Qt::AlignLeft));
    header.Add(Heading(QRectF(kLinha + kConteudo + 2, kTopo, width - kLinha - kConteudo - 2, 5), QStringLiteral("Erro"),
                       Qt::AlignLeft));
    header.Add(LineElement(QRectF(0, kTopo + 5.5, width, 0)));
    // The rule lies at kTopo + 5.5, which leaves 1.5 mm between it and the first detail row.
    header.height = kTopo + 7.0;

    TReportBand &detail = definition.detail;
    detail.height = 6.0;
    // A hairline on top of each row sets it apart from the one above, however tall that one grew.
    detail.Add(LineElement(QRectF(0, 0, width, 0), 0.05));
    detail.Add(FieldElement(QRectF(0, 0.5, kLinha - 2, 4), QStringLiteral("linha"), TValueFormat::Integer,
                            QStringLiteral("###,##0"), Qt::AlignRight | Qt::AlignVCenter));
    TReportElement conteudo = TextElement(QRectF(kLinha, 0.5, kConteudo, 4), QStringLiteral("[conteudo_original]"));
    conteudo.font.family = QStringLiteral("DejaVu Sans Mono");
    conteudo.font.pointSize = 7.0;
    conteudo.stretch = true;
    detail.Add(conteudo);
    TReportElement erro =
        TextElement(QRectF(kLinha + kConteudo + 2, 0.5, width - kLinha - kConteudo - 3, 4), QStringLiteral("[erro]"));
    erro.stretch = true;
    detail.Add(erro);
}

}  // namespace

std::vector<TLinhaRevisao> TRptErrosImportacao::LinhasComErro()
{
    return TImportacaoExecucao::Revisao(TImportacaoExecucao::TFiltro::SomenteErros);
}

std::shared_ptr<TReport> TRptErrosImportacao::Imprimir(const std::vector<TLinhaRevisao> &linhas)
{
    // Cleared first, so that a message from an earlier call does not outlive a successful one.
    FMSGErro.clear();
    if (linhas.empty()) {
        FMSGErro = QStringLiteral("Não existem informações a serem impressas !");
        return nullptr;
    }
    // The values appended below follow this column order.
    TReportTable table({QStringLiteral("linha"), QStringLiteral("conteudo_original"), QStringLiteral("erro")});
    for (const TLinhaRevisao &linha : linhas)
        table.AppendRow({qint64(linha.Linha), linha.ConteudoOriginal, linha.Erro});

    TReportDefinition definition;
    definition.orientation = TReportOrientation::Landscape;
    // The call in the argument runs before Modelo's body: it adds the common header and yields the
    // usable width that Modelo divides.
    Modelo(definition, RptCabecalho::AddPageHeaderComTrimestre(definition));
    auto report = std::make_shared<TReport>(std::move(definition), std::move(table));
    RptCabecalho::SetHeaderVariables(*report, kTitulo);
    report->SetVariable(QStringLiteral("lblNomeOperadora"), FNomeOperadora);
    report->SetVariable(QStringLiteral("lblTrimestre"), RptCabecalho::TrimestreFormatado(FChave));
    return report;
}

QString TRptErrosImportacao::NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("Erros_Importacao") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela
