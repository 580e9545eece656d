/*
 * Builds a report of assistance item totals for one registration, in sections by contract type and
 * segmentation. For each contract type the caller switched on, PreencherAssistencial reads the
 * segmentations the operator declared and then queries the items of just those. Imprimir lays out
 * page header, section group and detail line only when there are rows, over the same column names.
 * Standard exceptions on the way become a text in FMSGErro and a null report.
 */
#include "reports/RptTotaisItem.h"

#include "db/Money.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "reports/RowScriptContext.h"
#include "reports/RptCabecalho.h"
#include "sip/ItemCatalogo.h"
#include "sip/KRLib.h"

namespace vela {
namespace {

// Per contract type: the operator's flag and segmentation columns.
struct TTipoContratacao {
    int id;
    // Both names are spliced into the SQL text, since a bound parameter can't stand for a column;
    // they have to stay constants of the program.
    const char *flag;
    const char *segmentacoes;
};
// The names have to match the columns of operadora letter for letter, the shorter "segmentaca" of
// type 2 included. PreencherAssistencial reads this table and its own flags with one index, so the
// order matters too.
const TTipoContratacao kTipos[] = {{1, "individual_familiar", "individual_familiar_segmentacao"},
                                   {2, "coletivo_empresarial", "coletivo_empresarial_segmentaca"},
                                   {3, "coletivo_por_adesao", "coletivo_por_adesao_segmentacao"}};

// AddLinhas appends its values by position, so a column added or moved here has to be added or
// moved there as well.
const QStringList kCampos{QStringLiteral("id_trimestre"),
                          QStringLiteral("id_sequencia"),
                          QStringLiteral("id_tipo_contratacao"),
                          QStringLiteral("tipo_contratacao_descricao"),
                          QStringLiteral("id_segmentacao"),
                          QStringLiteral("segmentacao_descricao"),
                          QStringLiteral("descricao"),
                          QStringLiteral("total_evento_ocorrido"),
                          QStringLiteral("total_beneficiario_fora_periodo"),
                          QStringLiteral("total_despesa_liquida"),
                          QStringLiteral("secao")};

// The segmentations (1 to 4) marked "S" for the contract type; none when its flag is not 1.
QList<int> SegmentacoesDeclaradas(const TChaveRegistro &chave, const TTipoContratacao &tipo)
{
    auto operadora = ZNData::CreateQuery(QStringLiteral("select %1, %2 from operadora where id_operadora = "
                                                        ":pid_operadora and id_trimestre = :pid_trimestre")
                                             .arg(QLatin1String(tipo.flag), QLatin1String(tipo.segmentacoes)));
    TKRLib::AtribuiOperadoraTrimestre(*operadora, chave);
    operadora->Open();
    QList<int> segmentacoes;
    // A missing registration row and a flag other than 1 both give an empty list. Next has to run
    // first, as it moves to the row that Value reads.
    if (!operadora->Next() || operadora->Value(0).toInt() != 1)
        return segmentacoes;
    const QString marcas = operadora->Value(1).toString();
    // Position n of the text belongs to segmentation n, so "SNS" gives 1 and 3. A text with fewer
    // than four marks ends the loop early, and a lowercase "s" counts as well.
    for (int segmentacao = 1; segmentacao <= 4 && segmentacao <= marcas.size(); ++segmentacao) {
        if (marcas.at(segmentacao - 1).toUpper() == QLatin1Char('S'))
            segmentacoes << segmentacao;
    }
    return segmentacoes;
}

// Appends one row per item found for the type and segmentations. The list must not be empty,
// because "in ()" is not valid SQL; PreencherAssistencial checks that before the call.
void AddLinhas(TReportTable &table, const TChaveRegistro &chave, const TTipoContratacao &tipo,
               const QList<int> &segmentacoes)
{
    QStringList marcadores;
    // One named marker per segmentation: two of them give ":pseg0, :pseg1". The loop after the
    // query text binds the same names without the colon.
    for (int i = 0; i < segmentacoes.size(); ++i)
        marcadores << QStringLiteral(":pseg%1").arg(i);
    auto query = ZNData::CreateQuery(
        QStringLiteral(
            "select a.id_trimestre, a.id_sequencia, a.id_tipo_contratacao, t.descricao, a.id_segmentacao, s.descricao, "
            "a.descricao, a.total_evento_ocorrido, a.total_beneficiario_fora_periodo, a.total_despesa_liquida "
            "from assistencial a join tb_tipo_contratacao t on t.id_tipo_contratacao = a.id_tipo_contratacao "
            "join tb_segmentacao s on s.id_segmentacao = a.id_segmentacao where a.id_operadora = :pid_operadora and "
            "a.id_trimestre = :pid_trimestre and a.id_tipo_contratacao = :ptipo and a.id_segmentacao in (%1) "
            "order by a.id_segmentacao, a.id_sequencia")
            .arg(marcadores.join(QStringLiteral(", "))));
    TKRLib::AtribuiOperadoraTrimestre(*query, chave);
    query->Bind(QStringLiteral("ptipo"), tipo.id);
    for (int i = 0; i < segmentacoes.size(); ++i)
        query->Bind(QStringLiteral("pseg%1").arg(i), segmentacoes.at(i));
    query->Open();
    while (query->Next()) {
        const QString sequencia = query->Value(1).toString().trimmed();
        // Indents by the length of the sequence code: one space for a one-character code, three
        // for a three-character one, so longer codes stand further in.
        const QString descricao = QString(sequencia.size(), QLatin1Char(' ')) + query->Value(6).toString().trimmed();
        // The last value, secao, joins type and segmentation in one key: type 2 with segmentation
        // 3 gives 23. Segmentations stay within 1 to 4, so no two pairs share a key. The expense
        // is converted to Cents to suit the format used in AddDetalhe.
        table.AppendRow({query->Value(0), QVariant(sequencia), query->Value(2),
                         QVariant(query->Value(3).toString().trimmed()), query->Value(4),
                         QVariant(query->Value(5).toString().trimmed()), QVariant(descricao), query->Value(7),
                         query->Value(8), QVariant(CentsFromVariant(query->Value(9))),
                         QVariant(tipo.id * 10 + query->Value(4).toInt())});
    }
}

// Column geometry on a portrait page (190 mm wide).
constexpr double kDescricao = 76.0;
constexpr double kEventos = 34.0;
constexpr double kBeneficiarios = 46.0;
// The four widths add up to 190 mm, so widening one column means narrowing another.
constexpr double kDespesa = 34.0;

// Adds the column titles and the section group. It needs the width returned by AddPageHeader and
// extends that page header, so it runs after it.
void AddCabecalho(TReportDefinition &definition, double width)
{
    using RptCabecalho::Heading;
    TReportBand &header = definition.pageHeader;
    const double x2 = kDescricao, x3 = x2 + kEventos, x4 = x3 + kBeneficiarios;
    header.Add(Heading(QRectF(1, 23, kDescricao - 1, 4), QStringLiteral("I. Item assistencial"), Qt::AlignLeft));
    header.Add(Heading(QRectF(x2, 23, kEventos, 4), QStringLiteral("II. Eventos ocorridos")));
    header.Add(Heading(QRectF(x2, 27, kEventos, 4), QStringLiteral("(por UF)")));
    header.Add(Heading(QRectF(x3, 23, kBeneficiarios, 4), QStringLiteral("III. Beneficiários da operadora")));
    header.Add(Heading(QRectF(x3, 27, kBeneficiarios, 4), QStringLiteral("fora do período de carência")));
    header.Add(Heading(QRectF(x3, 31, kBeneficiarios, 4), QStringLiteral("(informação agregada)")));
    header.Add(Heading(QRectF(x4, 23, kDespesa, 4), QStringLiteral("IV. Total de despesa")));
    header.Add(Heading(QRectF(x4, 27, kDespesa, 4), QStringLiteral("líquida (por UF)")));
    header.Add(LineElement(QRectF(0, 35.5, width, 0)));
    header.height = 37.0;

    // One group per contract type and segmentation pair, so that each section starts a page
    // with both of its titles.
    TReportGroup secao;
    // Rows arrive type by type and, within a type, ordered by segmentation, which keeps the rows
    // of a section together.
    secao.field = QStringLiteral("secao");
    secao.startNewPage = true;
    secao.header.height = 12.0;
    secao.header.Add(TextElement(QRectF(1, 0.5, width - 2, 5),
                                 QStringLiteral("Forma Contratação: [tipo_contratacao_descricao]"), Qt::AlignLeft, true,
                                 9.0));
    secao.header.Add(TextElement(QRectF(1, 5.5, width - 2, 5), QStringLiteral("Segmentação: [segmentacao_descricao]"),
                                 Qt::AlignLeft, true, 9.0));
    secao.header.Add(LineElement(QRectF(0, 11, width, 0), 0.1));
    definition.groups = {secao};
}

void AddDetalhe(TReportDefinition &definition)
{
    TReportBand &detail = definition.detail;
    detail.height = 4.5;
    // A long description goes on in lines under its first one, which is level with the figures.
    TReportElement descricao = FieldElement(QRectF(1, 0, kDescricao - 1, 4.5), QStringLiteral("descricao"));
    // The row script at the end of this function finds the element by this name.
    descricao.name = QStringLiteral("descricao");
    descricao.stretch = true;
    detail.Add(descricao);
    detail.Add(FieldElement(QRectF(kDescricao, 0, kEventos - 2, 4.5), QStringLiteral("total_evento_ocorrido"),
                            TValueFormat::Integer, QStringLiteral("###,###,##0"), Qt::AlignRight));
    // Fixed text in place of a number: total_beneficiario_fora_periodo is in the table but is not
    // printed here.
    detail.Add(TextElement(QRectF(kDescricao + kEventos, 0, kBeneficiarios, 4.5), QStringLiteral("<Ver Analítico>"),
                           Qt::AlignHCenter));
    detail.Add(FieldElement(QRectF(kDescricao + kEventos + kBeneficiarios, 0, kDespesa - 1, 4.5),
                            QStringLiteral("total_despesa_liquida"), TValueFormat::Cents,
                            QStringLiteral("###,###,###,##0.00"), Qt::AlignRight));
    // Group letters (one-character sequence codes) print in bold.
    definition.beforeDetail = [](TRowScriptContext &context) {
        // Assigned for each row, true or false, so that bold set for a group letter does not carry
        // over to the items after it.
        context.Element(QStringLiteral("descricao")).font.bold =
            context.Value(QStringLiteral("id_sequencia")).toString().trimmed().size() == 1;
    };
}

}  // namespace

// Skips contract types that were not chosen and those without declared segmentations, so an empty
// table is a normal result. Query errors pass through to the caller.
TReportTable TRptTotaisItem::PreencherAssistencial() const
{
    TReportTable table(kCampos);
    const bool escolhidos[] = {FIndividualouFamiliar, FColetivoEmpresarial, FColetivoporAdesao};
    for (int i = 0; i < 3; ++i) {
        if (!escolhidos[i])
            continue;
        const QList<int> segmentacoes = SegmentacoesDeclaradas(FChave, kTipos[i]);
        if (!segmentacoes.isEmpty())
            AddLinhas(table, FChave, kTipos[i], segmentacoes);
    }
    return table;
}

std::shared_ptr<TReport> TRptTotaisItem::Imprimir()
{
    FMSGErro.clear();
    try {
        TReportTable table = PreencherAssistencial();
        // Tested before the layout is built and before the table is moved into the report, after
        // which it could no longer be asked.
        if (table.IsEmpty()) {
            FMSGErro = QStringLiteral("Não existem dados para imprimir o relatório");
            return nullptr;
        }
        TReportDefinition definition;
        definition.orientation = TReportOrientation::Portrait;
        const double width = RptCabecalho::AddPageHeader(definition);
        AddCabecalho(definition, width);
        AddDetalhe(definition);
        auto report = std::make_shared<TReport>(std::move(definition), std::move(table));
        RptCabecalho::SetHeaderVariables(
            *report, QStringLiteral("Totais dos Ítens Assistenciais - Trimestre de Reconhecimento: ") +
                         RptCabecalho::TrimestreFormatado(FChave));
        report->SetVariable(QStringLiteral("lblNomeOperadora"), FNomeOperadora);
        return report;
    } catch (const std::exception &error) {
        // Turns a failed query or layout step into text, so the caller gets null here too instead
        // of an exception.
        FMSGErro = ErrorMessage(error);
        return nullptr;
    }
}

QString TRptTotaisItem::NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("Total_Item") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela
