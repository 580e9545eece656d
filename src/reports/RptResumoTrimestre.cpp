/*
 * Prints a quarter's events and net expenses per item group, with three contract types side by
 * side and a grand total. PreencherResumo makes a zeroed row for each group and then writes the
 * database sums over it; Imprimir lays out bands that read the same column names and then sets the
 * variables. DadosAdicionais builds a plain-text listing with its own queries, but Imprimir does
 * not call it: it prints what FDescricao holds, if FmostraDadosAdicionais is set. Contract types
 * run from 1 to 3 in the database and from 0 to 2 in lists and arrays.
 */
#include "reports/RptResumoTrimestre.h"

#include "db/Money.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "reports/RowScriptContext.h"
#include "reports/RptCabecalho.h"
#include "sip/CompetenciaBase.h"
#include "sip/ItemCatalogo.h"
#include "sip/KRLib.h"

#include <QHash>

namespace vela {
namespace {

// The position is the contract type less one, and the text is the prefix of the column names: type
// 2 gives ttempresarial_evento_ocorrido. The headings in AddCabecalhoColunas follow the same
// order, so a change here must be made there too.
const QStringList kTipos{QStringLiteral("ttfamiliar"), QStringLiteral("ttempresarial"), QStringLiteral("ttadesao")};
const QString kMascaraValor = QStringLiteral("###,###,###,##0.00");
const QString kMascaraContagem = QStringLiteral("###,###,###,##0");
const QString kTracos = QString(51, QLatin1Char('-'));

// `tipo` must be 1 to 3, here and in Despesa, because at() does not accept an index outside the
// list.
QString Eventos(int tipo) { return kTipos.at(tipo - 1) + QStringLiteral("_evento_ocorrido"); }
QString Despesa(int tipo) { return kTipos.at(tipo - 1) + QStringLiteral("_despesa_liquida"); }

// Opens a query for one registration and hands it to the caller. `sql` is expected to carry both
// :pid_operadora and :pid_trimestre, which get their values before Open. The callers call Next
// before they read the first row.
std::unique_ptr<TZNQuery> ConsultaTrimestre(const TChaveRegistro &chave, const QString &sql)
{
    auto query = ZNData::CreateQuery(sql);
    TKRLib::AtribuiOperadoraTrimestre(*query, chave);
    query->Open();
    return query;
}

QString Contagem(qint64 value) { return ZNNumber::FormatInteger(kMascaraContagem, value); }

void AddDadosOperadora(QStringList &lines, const TChaveRegistro &chave)
{
    auto operadora = ConsultaTrimestre(
        chave, QStringLiteral("select quantidade_beneficiarios, tipo_apontamento from operadora where id_operadora = "
                              ":pid_operadora and id_trimestre = :pid_trimestre"));
    // Only the first row is read. Without one the labels still print, with nothing after them, so
    // a missing record does not look like a count of zero.
    const bool found = operadora->Next();
    lines << QStringLiteral("Operadora") << kTracos
          << QStringLiteral("Quantidade de Bebeficiários :  ") +
                 (found ? Contagem(operadora->Value(0).toLongLong()) : QString())
          << QStringLiteral("Tipo de Apontamento : ") + (found ? operadora->Value(1).toString().trimmed() : QString())
          << QString();
}

void AddApontamentos(QStringList &lines, const TChaveRegistro &chave)
{
    auto contagem = ConsultaTrimestre(
        chave,
        QStringLiteral("select id_tipo_contratacao, count(*) from assistencial_uf where id_operadora = :pid_operadora "
                       "and id_trimestre = :pid_trimestre group by id_tipo_contratacao"));
    // The grouped query returns no row for a contract type without movement, so the counters must
    // start at zero.
    qint64 counts[3] = {0, 0, 0};
    while (contagem->Next()) {
        const int tipo = contagem->Value(0).toInt();
        // Other types are left out of the total as well, since it adds these three counters: 5, 0
        // and 7 print a total of 12 whatever else the table holds.
        if (tipo >= 1 && tipo <= 3)
            counts[tipo - 1] = contagem->Value(1).toLongLong();
    }
    lines << QStringLiteral("Apontamentos") << kTracos
          << QStringLiteral("Individual Familiar  : ") + Contagem(counts[0])
          << QStringLiteral("Coletivo empresarial : ") + Contagem(counts[1])
          << QStringLiteral("Coletivo por adesão  : ") + Contagem(counts[2]) << QString()
          << QStringLiteral("Total : ") + Contagem(counts[0] + counts[1] + counts[2]) << QString();
}

void AddOcorrencias(QStringList &lines, const TChaveRegistro &chave)
{
    // The distinct pairs are what is counted: a quarter that occurs in two states gives two lines
    // and adds 2 to the total. Lines are grouped by state, although each one shows the quarter
    // first.
    auto ocorrencias = ConsultaTrimestre(
        chave,
        QStringLiteral("select distinct id_uf, id_trimestre_ocorrencia from assistencial_uf where id_operadora = "
                       ":pid_operadora and id_trimestre = :pid_trimestre order by id_uf, id_trimestre_ocorrencia"));
    lines << QStringLiteral("Trimestres de Ocorrência") << kTracos;
    qint64 count = 0;
    while (ocorrencias->Next()) {
        lines << TKRCompetenciaBase::MostrarFormatado(ocorrencias->Value(1).toString()) + QStringLiteral(" - ") +
                     ocorrencias->Value(0).toString().trimmed();
        ++count;
    }
    lines << QString() << QStringLiteral("Total : ") + Contagem(count) << QString();
}

void AddUFs(QStringList &lines, const TChaveRegistro &chave)
{
    // The inner join drops a state that has no tb_uf record, from the list and from the total
    // alike.
    auto ufs = ConsultaTrimestre(
        chave,
        QStringLiteral("select distinct a.id_uf, u.descricao from assistencial_uf a join tb_uf u on u.id_uf = a.id_uf "
                       "where a.id_operadora = :pid_operadora and a.id_trimestre = :pid_trimestre order by a.id_uf"));
    lines << QStringLiteral("UF") << kTracos;
    qint64 count = 0;
    while (ufs->Next()) {
        lines << ufs->Value(0).toString().trimmed() + QStringLiteral(" -  ") + ufs->Value(1).toString().trimmed();
        ++count;
    }
    // This is the last section, so no blank separator line follows it as in the others.
    lines << QString() << QStringLiteral("Total : ") + Contagem(count);
}

// Makes a right-aligned figure for both the detail and the total rows, so the two are formatted
// alike. The format depends on how the field name ends, so names should come from Eventos or
// Despesa; with `sum` the cell shows the column's sum instead of the row's value.
TReportElement Figura(const QRectF &rect, const QString &field, bool sum)
{
    // Events are whole numbers shown with two decimals; expenses are cents.
    const bool despesa = field.endsWith(QStringLiteral("_despesa_liquida"));
    TReportElement element =
        FieldElement(rect, field, despesa ? TValueFormat::Cents : TValueFormat::Float, kMascaraValor, Qt::AlignRight);
    element.aggregate = sum ? TAggregate::Sum : TAggregate::None;
    return element;
}

// Column geometry on a landscape page (277 mm wide): group, item, then six figures.
constexpr double kGrupo = 14.0;
constexpr double kItem = 83.0;
constexpr double kFigura = 30.0;

// Left edge of figure column 0 to 5: column 0 starts at 14 + 83 = 97 mm and column 3 at 187 mm.
// Column 6 gives 277 mm, the right edge of the last figure.
double FiguraX(int column) { return kGrupo + kItem + column * kFigura; }

void AddCabecalhoColunas(TReportBand &header)
{
    using RptCabecalho::Heading;
    // The headings start at y = 23, just below the 22 mm block that AddPageHeader has already
    // placed in this band.
    header.Add(Heading(QRectF(0, 23, kGrupo, 10), QStringLiteral("Grupo")));
    header.Add(Heading(QRectF(kGrupo + 1, 23, kItem - 1, 10), QStringLiteral("Item"), Qt::AlignLeft));
    const QStringList tipos{QStringLiteral("Individual Familiar"), QStringLiteral("Coletivo Empresarial"),
                            QStringLiteral("Coletivo por Adesão")};
    for (int tipo = 0; tipo < 3; ++tipo) {
        // Each type spans two figure columns: the second one (tipo = 1) covers columns 2 and 3,
        // from 157 to 217 mm.
        header.Add(Heading(QRectF(FiguraX(2 * tipo), 23, 2 * kFigura, 5), tipos.at(tipo)));
        // Shortened by 2 mm at each end, so the lines of neighbouring types do not run together.
        header.Add(LineElement(QRectF(FiguraX(2 * tipo) + 2, 28, 2 * kFigura - 4, 0), 0.1));
        header.Add(
            Heading(QRectF(FiguraX(2 * tipo), 28, kFigura, 5), QStringLiteral("Eventos Ocorridos"), Qt::AlignRight));
        header.Add(Heading(QRectF(FiguraX(2 * tipo + 1), 28, kFigura, 5), QStringLiteral("Despesas Líquidas"),
                           Qt::AlignRight));
    }
    header.Add(LineElement(QRectF(0, 33.5, FiguraX(6), 0)));
    header.height = 35.0;
}

void AddLinhas(TReportDefinition &definition, double width)
{
    TReportBand &detail = definition.detail;
    detail.height = 5.0;
    // The shading is added before the cells, since a filled box drawn after them would hide their
    // text.
    TReportElement shading = BoxElement(QRectF(0, 0, width, 5), kAlternateReportColor, 0.0);
    shading.name = QStringLiteral("shpZebra");
    detail.Add(shading);
    detail.Add(FieldElement(QRectF(0, 0, kGrupo, 5), QStringLiteral("grupo"), TValueFormat::Text, QString(),
                            Qt::AlignHCenter));
    detail.Add(FieldElement(QRectF(kGrupo + 1, 0, kItem - 1, 5), QStringLiteral("item")));
    for (int tipo = 1; tipo <= 3; ++tipo) {
        // Types count from 1 and columns from 0: type 2 puts its events in column 2 and its
        // expenses in column 3.
        detail.Add(Figura(QRectF(FiguraX(2 * tipo - 2), 0, kFigura, 5), Eventos(tipo), false));
        detail.Add(Figura(QRectF(FiguraX(2 * tipo - 1), 0, kFigura, 5), Despesa(tipo), false));
    }
    // The shading shows on every other row.
    definition.beforeDetail = [](TRowScriptContext &context) {
        TReportElement &zebra = context.Element(QStringLiteral("shpZebra"));
        // The element itself holds the state from row to row, so the pattern depends on this
        // running exactly once per row.
        zebra.visible = !zebra.visible;
    };

    TReportBand total;
    total.height = 7.0;
    total.Add(LineElement(QRectF(0, 0.5, width, 0)));
    total.Add(TextElement(QRectF(kGrupo + 1, 1, kItem - 1, 5), QStringLiteral("Total Geral"), Qt::AlignLeft, true));
    for (int tipo = 1; tipo <= 3; ++tipo) {
        for (const QString &field : {Eventos(tipo), Despesa(tipo)}) {
            // Same column as in the detail band: the expenses of type 3 go to 2 * 2 + 1 = 5, at x
            // = 247 mm.
            const int column = 2 * (tipo - 1) + (field == Despesa(tipo) ? 1 : 0);
            TReportElement sum = Figura(QRectF(FiguraX(column), 1, kFigura, 5), field, true);
            sum.font.bold = true;
            total.Add(sum);
        }
    }
    definition.summaries.push_back(total);

    TReportBand adicionais;
    adicionais.height = 12.0;
    // Imprimir sets this variable from FmostraDadosAdicionais, which decides whether the band
    // appears.
    adicionais.visibleVariable = QStringLiteral("varMostrarDetalhe");
    TReportElement texto = TextElement(QRectF(2, 6, width - 4, 5), QStringLiteral("[varDetalhe]"));
    // DadosAdicionais pads some labels with spaces so that their colons line up, which works only
    // in a fixed-width font.
    texto.font.family = QStringLiteral("DejaVu Sans Mono");
    texto.stretch = true;
    adicionais.Add(texto);
    definition.summaries.push_back(adicionais);
}

}  // namespace

// Eight columns: the two texts, then events and expenses for each type. PreencherResumo and the
// bands address them by name, so a field added to a band must be added here too.
QStringList TRptResumoTrimestre::Campos()
{
    QStringList campos{QStringLiteral("grupo"), QStringLiteral("item")};
    for (int tipo = 1; tipo <= 3; ++tipo)
        campos << Eventos(tipo) << Despesa(tipo);
    return campos;
}

TReportTable TRptResumoTrimestre::PreencherResumo(const TChaveRegistro &chave)
{
    TReportTable table(Campos());
    // A one-character id_sequencia marks a group. The sums query below has the same condition; if
    // the two differed, sums would find no row or groups would stay at zero.
    auto grupos = ZNData::CreateQuery(QStringLiteral("SELECT id_item,descricao,id_sequencia FROM tb_item WHERE "
                                                     "Char_length(id_sequencia) = 1 ORDER BY id_sequencia"));
    grupos->Open();
    QHash<QString, int> linhas;
    while (grupos->Next()) {
        // Trimmed here and again in the lookup below, so padding in either table does not stop a
        // letter from matching.
        const QString letra = grupos->Value(2).toString().trimmed();
        QVariantMap cells{{QStringLiteral("grupo"), letra},
                          {QStringLiteral("item"), grupos->Value(1).toString().mid(3, 50)}};
        for (int tipo = 1; tipo <= 3; ++tipo) {
            // Groups and types without movement get no row from the sums query, so these zeros are
            // what they print.
            cells.insert(Eventos(tipo), qint64(0));
            cells.insert(Despesa(tipo), Cents(0));
        }
        // Read before Append, the row count is the index the new row will get: 0 for the first
        // group.
        linhas.insert(letra, table.RowCount());
        table.Append(cells);
    }
    auto somas = ConsultaTrimestre(
        chave,
        QStringLiteral(
            "select id_tipo_contratacao, id_sequencia, sum(tttotal_evento_ocorrido), sum(tttotal_despesa_liquida) from "
            "assistencial_uf where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and "
            "char_length(id_sequencia) = 1 group by id_tipo_contratacao, id_sequencia"));
    while (somas->Next()) {
        const int tipo = somas->Value(0).toInt();
        const auto linha = linhas.constFind(somas->Value(1).toString().trimmed());
        // A sum of another type or of an unknown group is skipped and so is missing from Total
        // Geral too, which adds up the table's rows.
        if (tipo < 1 || tipo > 3 || linha == linhas.constEnd())
            continue;
        // SUM yields null when all the values in its group are null; that prints as zero.
        table.SetValue(*linha, Eventos(tipo), somas->Value(2).isNull() ? 0 : somas->Value(2).toLongLong());
        table.SetValue(*linha, Despesa(tipo), CentsFromVariant(somas->Value(3)));
    }
    return table;
}

QString TRptResumoTrimestre::DadosAdicionais(const TChaveRegistro &chave)
{
    // Each helper runs its own query and appends its section, and the order of the calls is the
    // order in the text.
    QStringList lines;
    AddDadosOperadora(lines, chave);
    AddApontamentos(lines, chave);
    AddOcorrencias(lines, chave);
    AddUFs(lines, chave);
    return lines.join(kLineBreak);
}

std::shared_ptr<TReport> TRptResumoTrimestre::Imprimir() const
{
    TReportDefinition definition;
    definition.orientation = TReportOrientation::Landscape;
    const double width = RptCabecalho::AddPageHeader(definition);
    AddCabecalhoColunas(definition.pageHeader);
    AddLinhas(definition, width);
    // The definition is moved into the report, so all bands must be complete by this point. The
    // rows are read from the database here as well.
    auto report = std::make_shared<TReport>(std::move(definition), PreencherResumo(FChave));

    report->SetVariable(QStringLiteral("varDetalhe"), FDescricao);
    report->SetVariable(QStringLiteral("varMostrarDetalhe"), FmostraDadosAdicionais);
    report->SetVariable(QStringLiteral("varcorrelatorio"), kAlternateReportColor);
    auto operadora = ConsultaTrimestre(
        FChave,
        QStringLiteral(
            "select nome from operadora where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"));
    // Without the operator record the header variables stay unset.
    if (operadora->Next()) {
        // The quarter is part of the title, which is why the header without the lblTrimestre line
        // is used.
        RptCabecalho::SetHeaderVariables(*report,
                                         QStringLiteral("Resumo do Trimestre - Trimestre de Reconhecimento: ") +
                                             RptCabecalho::TrimestreFormatado(FChave));
        report->SetVariable(QStringLiteral("lblNomeOperadora"), operadora->Value(0).toString().trimmed());
    }
    return report;
}

QString TRptResumoTrimestre::NomeArquivo(const TChaveRegistro &chave)
{
    return QStringLiteral("Resumo_Trimestre") + TVELALib::GetSufixoRelatorio(chave);
}

}  // namespace vela
