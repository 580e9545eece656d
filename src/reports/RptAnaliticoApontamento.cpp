/*
 * Produces the landscape report of occurred events and net expenses by contract type,
 * segmentation, item, quarter and UF. ConsultaSip reads and joins the rows into a table, and
 * Imprimir sorts that table if an order is set, builds the page header and detail band, and wraps
 * everything in a TReport. Headings and detail cells both take their places from Colunas, so they
 * stay aligned. A script set in AddDetalhe runs before each detail row and decides its shading,
 * separating line and description from variables that Imprimir sets.
 */
#include "reports/RptAnaliticoApontamento.h"

#include "db/Money.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "reports/RowScriptContext.h"
#include "reports/RptCabecalho.h"
#include "sip/ItemCatalogo.h"
#include "sip/KRLib.h"

#include <QHash>
#include <QSet>

namespace vela {
namespace {

// Colunas keeps pointers to these two masks, so they must live as long as its static list.
const QString kEventos = QStringLiteral("###,###,##0");
const QString kValor = QStringLiteral("###,###,###,##0.00");

// The order here is the order of the values ConsultaSip passes to AppendRow, and the two must
// change together: AppendRow checks no names, and a value too few leaves a null cell without an
// error. The same list decides which fields ErroOrdem accepts for sorting.
const QStringList kCampos{QStringLiteral("Contratacao"),
                          QStringLiteral("Segmentacao"),
                          QStringLiteral("Id_Trimestre_Ocorrencia"),
                          QStringLiteral("id_uf"),
                          QStringLiteral("VDescricao"),
                          QStringLiteral("Total_Evento_Ocorrido"),
                          QStringLiteral("siTotal_Evento_ocorrido"),
                          QStringLiteral("ttTotal_Evento_ocorrido"),
                          QStringLiteral("TOTAL_BENEFICIARIO_FORA_PERIO"),
                          QStringLiteral("Total_Despesa_Liquida"),
                          QStringLiteral("siTotal_Despesa_Liquida"),
                          QStringLiteral("ttTotal_Despesa_Liquida"),
                          QStringLiteral("Sequencia"),
                          QStringLiteral("Item"),
                          QStringLiteral("id_item"),
                          QStringLiteral("id_operadora"),
                          QStringLiteral("id_trimestre")};

// One printed column, with its width in millimetres. `mask` is not owned and is null for columns
// printed without one.
struct TColuna {
    double width;
    QString field;
    TValueFormat format;
    const QString *mask;
    Qt::Alignment alignment;
};

// Detail columns, left to right, on a landscape page (277 mm wide). The figures' columns hold
// the largest figure of their kind ("2.147.483.647" events, "9.999.999.999.999" beneficiaries,
// "9.999.999.999.999,99" expense); the texts take the rest and break into lines when longer.
const std::vector<TColuna> &Colunas()
{
    // The widths add up to exactly 277, so a wider column must take its space from another.
    // AddCabecalho refers to these by position (0 to 4 texts, 5 to 7 events, 8 beneficiaries, 9 to
    // 11 expenses), so moving or inserting a column means changing the headings too.
    static const std::vector<TColuna> colunas{
        {26, QStringLiteral("Contratacao"), TValueFormat::Text, nullptr, Qt::AlignLeft},
        {32, QStringLiteral("Segmentacao"), TValueFormat::Text, nullptr, Qt::AlignLeft},
        {43, QStringLiteral("VDescricao"), TValueFormat::Text, nullptr, Qt::AlignLeft},
        {13.5, QStringLiteral("Id_Trimestre_Ocorrencia"), TValueFormat::Quarter, nullptr, Qt::AlignHCenter},
        {6, QStringLiteral("id_uf"), TValueFormat::Text, nullptr, Qt::AlignHCenter},
        {18, QStringLiteral("Total_Evento_Ocorrido"), TValueFormat::Integer, &kEventos, Qt::AlignRight},
        {18, QStringLiteral("siTotal_Evento_ocorrido"), TValueFormat::Integer, &kEventos, Qt::AlignRight},
        {18, QStringLiteral("ttTotal_Evento_ocorrido"), TValueFormat::Integer, &kEventos, Qt::AlignRight},
        {23, QStringLiteral("TOTAL_BENEFICIARIO_FORA_PERIO"), TValueFormat::Integer, &kEventos, Qt::AlignRight},
        {26.5, QStringLiteral("Total_Despesa_Liquida"), TValueFormat::Cents, &kValor, Qt::AlignRight},
        {26.5, QStringLiteral("siTotal_Despesa_Liquida"), TValueFormat::Cents, &kValor, Qt::AlignRight},
        {26.5, QStringLiteral("ttTotal_Despesa_Liquida"), TValueFormat::Cents, &kValor, Qt::AlignRight}};
    return colunas;
}

// The detail's font and the height of one of its lines.
constexpr double kCorpo = 6.5;
constexpr double kAlturaLinha = 4.5;

// The left edge of a column is the sum of the widths before it: column 3 starts at 26 + 32 + 43 =
// 101. An index equal to the number of columns gives the right edge, 277, which the last group
// heading relies on.
double ColunaX(size_t index)
{
    double x = 0;
    for (size_t i = 0; i < index; ++i)
        x += Colunas()[i].width;
    return x;
}

// The page header must already hold at least one element, because the title strip is inserted
// after the first; that is why Imprimir calls RptCabecalho::AddPageHeader before this.
void AddCabecalho(TReportDefinition &definition, double width)
{
    // The columns' headings in the detail's size, so that each fits over its column.
    const auto Heading = [](const QRectF &rect, const QString &text, Qt::Alignment alignment) {
        TReportElement heading = RptCabecalho::Heading(rect, text, alignment);
        heading.font.pointSize = kCorpo;
        return heading;
    };
    TReportBand &header = definition.pageHeader;
    // The title strip in the report colour, under the header texts.
    header.elements.insert(header.elements.begin() + 1,
                           BoxElement(QRectF(0.2, 10, width - 0.4, 6), kAlternateReportColor, 0.0));
    // "Tipo de Contratação" is wider than its column: it takes two lines, as the figures' headings do.
    const QStringList simples{QStringLiteral("Tipo de"), QStringLiteral("Segmentação"), QStringLiteral("Item"),
                              QStringLiteral("Trimestre"), QStringLiteral("UF")};
    // The alignments repeat those in Colunas: the first three columns to the left, quarter and UF
    // centred. The half millimetre on the left matches the inset of the detail cells.
    for (int i = 0; i < simples.size(); ++i)
        header.Add(Heading(QRectF(ColunaX(i) + 0.5, 28, Colunas()[i].width - 0.5, 4), simples.at(i),
                           i <= 2 ? Qt::AlignLeft : Qt::AlignHCenter));
    header.Add(Heading(QRectF(0.5, 32, Colunas()[0].width - 0.5, 4), QStringLiteral("Contratação"), Qt::AlignLeft));
    // Writes a heading over a group of neighbouring columns with a thin line under it, 1 mm short
    // at each end. For columns 5 to 7, x is 120.5 and the width 54, so the line runs from 121.5 to
    // 173.5.
    const auto over = [&](size_t first, size_t count, const QString &text) {
        const double x = ColunaX(first), w = ColunaX(first + count) - x;
        header.Add(RptCabecalho::Heading(QRectF(x, 23, w, 4), text));
        header.Add(LineElement(QRectF(x + 1, 27, w - 2, 0), 0.1));
    };
    over(5, 3, QStringLiteral("Eventos Ocorridos"));
    over(8, 1, QStringLiteral("Beneficiários"));
    over(9, 3, QStringLiteral("Despesas Líquidas"));
    const QStringList primeira{QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), QStringLiteral("Quantidade"),
                               QStringLiteral("Quantidade"), QStringLiteral("Valor"),      QStringLiteral("Valor nos "),
                               QStringLiteral("Valor Total")};
    // Runs parallel to the list above: entry i of both belongs to column 5 + i. An empty entry
    // means the heading has one line only.
    const QStringList segunda{QString(),
                              QStringLiteral("nos Subitens"),
                              QStringLiteral("Total"),
                              QString(),
                              QString(),
                              QStringLiteral("Subitens"),
                              QString()};
    for (int i = 0; i < primeira.size(); ++i) {
        const QRectF rect(ColunaX(5 + i), 28, Colunas()[5 + i].width - 0.5, 4);
        header.Add(Heading(rect, primeira.at(i), Qt::AlignRight));
        if (!segunda.at(i).isEmpty())
            header.Add(Heading(rect.translated(0, 4), segunda.at(i), Qt::AlignRight));
    }
    // The second heading line ends at 32 + 4 = 36 mm, so the rule at 36.5 clears it, and the band
    // height of 38 leaves a small gap before the first row.
    header.Add(LineElement(QRectF(0, 36.5, width, 0)));
    header.height = 38.0;
}

void AddDetalhe(TReportDefinition &definition, double width)
{
    TReportBand &detail = definition.detail;
    detail.height = kAlturaLinha;
    // The shading covers the whole row, also when its texts take more than one line.
    TReportElement zebra = BoxElement(QRectF(0, 0, width, kAlturaLinha), kAlternateReportColor, 0.0);
    // The script below finds the shading, the line and the description by name; a changed name
    // makes Element throw on the first row.
    zebra.name = QStringLiteral("shpZebra");
    zebra.visible = false;
    detail.Add(zebra);
    TReportElement linha = LineElement(QRectF(0, 0, width, 0), 0.1);
    linha.name = QStringLiteral("linSeparacao");
    detail.Add(linha);
    for (size_t i = 0; i < Colunas().size(); ++i) {
        const TColuna &coluna = Colunas()[i];
        TReportElement element =
            FieldElement(QRectF(ColunaX(i) + 0.5, 0, coluna.width - 0.5, kAlturaLinha), coluna.field, coluna.format,
                         coluna.mask ? *coluna.mask : QString(), coluna.alignment);
        element.name = coluna.field;
        element.font.pointSize = kCorpo;
        // Descriptions go on in lines under their first one, which is level with the figures.
        element.stretch = coluna.format == TValueFormat::Text && coluna.alignment == Qt::AlignLeft;
        detail.Add(element);
    }
    // Elements keep what the script did to them from one row to the next, so whatever depends on
    // the row is set again each time. The script captures nothing and reads its switches as report
    // variables when it runs.
    definition.beforeDetail = [](TRowScriptContext &context) {
        // Hidden first on every row, since the row before may have turned it on.
        context.Element(QStringLiteral("linSeparacao")).visible = false;
        TReportElement &descricao = context.Element(QStringLiteral("VDescricao"));
        // Rows whose sequence code is a single character print their description in bold: "1"
        // does, "1.2" does not.
        descricao.font.bold = context.Value(QStringLiteral("Sequencia")).toString().trimmed().size() == 1;
        // Without this switch the script stops here: each row shows its description, and neither
        // shading nor separating lines appear.
        if (!context.Variable(QStringLiteral("mostrarlinha")).toBool())
            return;
        if (context.Variable(QStringLiteral("negritar")).toBool()) {
            TReportElement &zebra = context.Element(QStringLiteral("shpZebra"));
            // Flips what the previous row left. The shading starts hidden, so the first, third and
            // fifth rows are shaded.
            zebra.visible = !zebra.visible;
        }
        descricao.visible = false;
        const QString item = context.Value(QStringLiteral("id_item")).toString();
        // Compares with the previous row only. Items A, A, B show the description and the line on
        // the first and third rows; if the chosen order scatters an item's rows, its description
        // shows again at each return. The state is empty at the start, so a first row with an item
        // counts as a change.
        if (item != context.State(QStringLiteral("item")).toString()) {
            context.Element(QStringLiteral("linSeparacao")).visible = true;
            descricao.visible = true;
            context.SetState(QStringLiteral("item"), item);
        }
    };
}

}  // namespace

namespace {

// The query must give the id first and the text second. If an id comes twice, the later text
// stays.
QHash<int, QString> Descricoes(const QString &sql)
{
    QHash<int, QString> descricoes;
    auto query = ZNData::CreateQuery(sql, nullptr, true);
    while (query->Next())
        descricoes.insert(query->Value(0).toInt(), query->Value(1).toString().trimmed());
    return descricoes;
}

struct TItemAnalitico {
    QString sequencia;
    QString descricao;   // tb_item's
    QString vdescricao;  // the catalogue's
};

// One text per distinct value, shared by every row that shows it.
const QString &Unico(QHash<QString, QString> &textos, const QString &texto)
{
    // QString shares its buffer between copies, so handing out the stored text saves one buffer
    // per repeated value. The reference points into the hash and must be copied before the next
    // call, which may move its contents.
    auto found = textos.find(texto);
    if (found == textos.end())
        found = textos.insert(texto, texto);
    return found.value();
}

// The field of an order ("id_uf desc" -> "id_uf").
QString CampoDaOrdem(QString ordem)
{
    // Follows the same " desc" rule as TReportTable::Sort; the two must agree, or an order
    // accepted by ErroOrdem could fail in the sort.
    if (ordem.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive))
        ordem.chop(5);
    return ordem.trimmed();
}

}  // namespace

// The small tables are read once and joined here, and the rows are sorted in memory: the
// engine joining and sorting a hundred thousand wide rows took seconds.
TReportTable TRptAnaliticoApontamento::ConsultaSip(const TChaveRegistro &chave)
{
    const QHash<int, QString> tipos =
        Descricoes(QStringLiteral("select id_tipo_contratacao, descricao from tb_tipo_contratacao"));
    const QHash<int, QString> segmentacoes =
        Descricoes(QStringLiteral("select id_segmentacao, descricao from tb_segmentacao"));
    QHash<QString, QString> textos;
    for (auto ufs = ZNData::CreateQuery(QStringLiteral("select id_uf from tb_uf"), nullptr, true); ufs->Next();)
        Unico(textos, ufs->Value(0).toString().trimmed());
    // Taken while `textos` holds nothing but the UFs. Quarters are added to the same pool later,
    // and a set made after that would accept them as UFs.
    const QSet<QString> ufsValidas(textos.keyBegin(), textos.keyEnd());
    QHash<QString, TItemAnalitico> itens;
    for (auto q =
             ZNData::CreateQuery(QStringLiteral("select id_item, id_sequencia, descricao from tb_item"), nullptr, true);
         q->Next();) {
        // Trimmed here and again when the main rows are read, since the lookup needs both sides to
        // be equal to the character.
        const QString item = q->Value(0).toString().trimmed();
        itens.insert(item, {q->Value(1).toString().trimmed(), q->Value(2).toString().trimmed(),
                            TVELALib::DescricaoPorItem(item)});
    }

    // The loop below reads the fields by position, 0 to 11 with id_item last, so a change to this
    // list must be carried over there.
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_uf, total_evento_ocorrido, "
        "sitotal_evento_ocorrido, tttotal_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida, "
        "sitotal_despesa_liquida, tttotal_despesa_liquida, id_item from assistencial_uf "
        "where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"));
    TKRLib::AtribuiOperadoraTrimestre(*query, chave);
    query->Open();
    TReportTable table(kCampos);
    // The where clause fixes both values for the whole query, so they come from the key instead of
    // being read on every row.
    const QVariant operadora(chave.operadora), trimestre(chave.trimestre);
    while (query->Next()) {
        const auto tipo = tipos.constFind(query->Value(0).toInt());
        const auto segmentacao = segmentacoes.constFind(query->Value(1).toInt());
        const QString idItem = query->Value(11).toString().trimmed();
        const auto item = itens.constFind(idItem);
        const QString uf = query->Value(3).toString().trimmed();
        // The rows an inner join with the four tables would give.
        if (tipo == tipos.constEnd() || segmentacao == segmentacoes.constEnd() || item == itens.constEnd() ||
            !ufsValidas.contains(uf))
            continue;
        // Values go in the order of kCampos. The three expenses are converted with
        // CentsFromVariant because Colunas prints them with the Cents format. VDescricao takes the
        // catalogue's description and Item the one from tb_item, while item.key() reuses the text
        // held by the hash instead of storing this row's own copy.
        table.AppendRow({tipo.value(), segmentacao.value(), Unico(textos, query->Value(2).toString().trimmed()),
                         Unico(textos, uf), item->vdescricao, query->Value(4), query->Value(5), query->Value(6),
                         query->Value(7), CentsFromVariant(query->Value(8)), CentsFromVariant(query->Value(9)),
                         CentsFromVariant(query->Value(10)), item->sequencia, item->descricao, item.key(), operadora,
                         trimestre});
    }
    // Contract type description, segmentation description, item sequence code.
    table.Sort({QStringLiteral("Contratacao"), QStringLiteral("Segmentacao"), QStringLiteral("Sequencia")});
    return table;
}

// Returns nothing when the order can be used: empty, or one known field in upper or lower case,
// with or without " desc". A list such as "id_uf, Item" is looked up as a single name and refused.
std::optional<QString> TRptAnaliticoApontamento::ErroOrdem(const QString &ordem)
{
    const QString campo = CampoDaOrdem(ordem.trimmed());
    if (campo.isEmpty() || kCampos.contains(campo, Qt::CaseInsensitive))
        return std::nullopt;
    return QStringLiteral("Campo de ordenação desconhecido: ") + campo + QStringLiteral(". Campos: ") +
           kCampos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The table comes by value, so sorting it changes this copy's row order only, and a caller who
// keeps the table can print it again in another order.
std::shared_ptr<TReport> TRptAnaliticoApontamento::Imprimir(TReportTable dataset) const
{
    const QString ordem = FOrderBy.trimmed();
    // Checked before any layout work, so a bad order raises an error that lists the valid fields.
    if (const std::optional<QString> erro = ErroOrdem(ordem))
        throw Error(*erro);
    // With no order set, the rows stay as they came, which for ConsultaSip is contract type,
    // segmentation and sequence.
    if (!ordem.isEmpty()) {
        const QString campo = CampoDaOrdem(ordem);
        QStringList orderBy{ordem};
        // The description breaks ties, so that rows of one item tend to stand together, as the
        // script needs to show it once. It is left out when it is already the main key; rows equal
        // in both keep their earlier sequence, as the sort is stable.
        if (campo.compare(QStringLiteral("VDescricao"), Qt::CaseInsensitive) != 0)
            orderBy << QStringLiteral("VDescricao");
        dataset.Sort(orderBy);
    }
    TReportDefinition definition;
    definition.orientation = TReportOrientation::Landscape;
    const double width = RptCabecalho::AddPageHeader(definition);
    AddCabecalho(definition, width);
    AddDetalhe(definition, width);
    // Definition and table are moved into the report, so everything after this must go through
    // `report`.
    auto report = std::make_shared<TReport>(std::move(definition), std::move(dataset));
    RptCabecalho::SetHeaderVariables(*report,
                                     QStringLiteral("Analítico de Movimentos - Trimestre de Reconhecimento: ") +
                                         RptCabecalho::TrimestreFormatado(FChave));
    report->SetVariable(QStringLiteral("lblNomeOperadora"), FNomeOperadora);
    report->SetVariable(QStringLiteral("item"), QString());
    // The detail script reads this name and "negritar" exactly as spelled here. The shading switch
    // has no effect while "mostrarlinha" is off, because the script returns before testing it.
    report->SetVariable(QStringLiteral("mostrarlinha"), FLinha);
    report->SetVariable(QStringLiteral("negritar"), FZebrado);
    report->SetVariable(QStringLiteral("varcorrelatorio"), kAlternateReportColor);
    return report;
}

QString TRptAnaliticoApontamento::NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("ApontamentoAnalitico") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela
