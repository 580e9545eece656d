/*
 * Builds two reports that set DIOPS amounts beside SIP expenses, both fed by one TDiopsDados made
 * for FOperadora and FTrimestre. Imprimir picks the report by FTipoRelatorio, has a Modelo
 * function lay out the bands and a Preencher method compute the rows, then joins the two in a
 * TReport. Layout and rows meet through column names, so a renamed column has to change in the
 * field list, the row and the layout alike. The presence check belongs to the justification alone
 * and comes before its rows, because amounts from 2013 on can be differences between two quarters.
 */
#include "reports/RptSipVsDiops.h"

#include "db/DBConnection.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "reports/DiopsDados.h"
#include "reports/RptCabecalho.h"
#include "sip/CompetenciaTrimestral.h"
#include "sip/ItemCatalogo.h"

namespace vela {
namespace {

const QString kMascara = QStringLiteral("###,###,###,###,##0.00");
const QString kIndenizaveis = QStringLiteral("EVENTOS INDENIZÁVEIS LÍQUIDOS - PADRÃO SIP");
const QString kInformacaoDiops = QStringLiteral("INFORMAÇÕES DIOPS - EM R$");
const QString kInformacaoSip = QStringLiteral("INFORMAÇÕES SIP - DESPESAS LÍQUIDAS EM R$");

const QStringList kCamposResumo{QStringLiteral("bloco"),
                                QStringLiteral("grupo"),
                                QStringLiteral("descricao_grupo"),
                                QStringLiteral("conta_grupo"),
                                QStringLiteral("id"),
                                QStringLiteral("descricao"),
                                QStringLiteral("total"),
                                QStringLiteral("total_individual"),
                                QStringLiteral("total_coletivo_empresarial"),
                                QStringLiteral("total_coletivo_adesao")};

// One list serves both periods. Before 2013 conta_diops holds the single account of the letter,
// while conta_diops1 to conta_diops3 and campo stay empty; from 2013 on the four account columns
// hold the coverage accounts.
const QStringList kCamposJustificativa{
    QStringLiteral("grupo"),        QStringLiteral("descricao_grupo"), QStringLiteral("descricao_modalidade"),
    QStringLiteral("id"),           QStringLiteral("descricao"),       QStringLiteral("conta_diops"),
    QStringLiteral("conta_diops1"), QStringLiteral("conta_diops2"),    QStringLiteral("conta_diops3"),
    QStringLiteral("campo"),        QStringLiteral("id_contratacao"),  QStringLiteral("total_sip"),
    QStringLiteral("total_diops"),  QStringLiteral("total_diferenca")};

struct TLinha {
    // An account, an account with "R" in front or a SIP letter, depending on the calculo of the
    // group that holds the line.
    QString id;
    QString descricao;
};

// Summary groups: account (or "Resumo", "S", empty), description, lines.
enum class TCalculo { Conta, Liquido, Sip };
struct TGrupoResumo {
    // Two-digit key that ModeloResumo groups by. Groups 07 and 08 share one description, so this
    // key, not the text, keeps them apart.
    QString grupo;
    QString conta;
    QString descricao;
    TCalculo calculo;
    QList<TLinha> linhas;
};

// Base list for groups 01 to 03: Glosas and Liquidos derive the other two from it, so a line added
// here shows up in all three. kOdontologicos does the same for groups 04 to 06.
const QList<TLinha> kMedicos{{QStringLiteral("41111"), QStringLiteral("Consultas Médicas")},
                             {QStringLiteral("41112"), QStringLiteral("Exames")},
                             {QStringLiteral("41113"), QStringLiteral("Terapias")},
                             {QStringLiteral("41114"), QStringLiteral("Internações")},
                             {QStringLiteral("41115"), QStringLiteral("Outros Atendimentos Ambulatoriais")},
                             {QStringLiteral("41116"), QStringLiteral("Demais Despesas Médico-Hospitalares")}};
const QList<TLinha> kOdontologicos{{QStringLiteral("41121"), QStringLiteral("Procedimentos Odontológicos")},
                                   {QStringLiteral("41126"), QStringLiteral("Demais Despesas Assitênciais")}};

// The lines of a group built from another's: accounts with "2" as third character (the
// disallowances) and " (-)" after the description, or "R" in front (the net events).
QList<TLinha> Glosas(const QList<TLinha> &avisados)
{
    // Index 2 is the third character, so 41111 becomes 41211 and "Exames" becomes "Exames (-)".
    // The id is copied first because replace changes the string it is called on.
    QList<TLinha> linhas;
    for (const TLinha &linha : avisados)
        linhas.append({QString(linha.id).replace(2, 1, QLatin1Char('2')), linha.descricao + QStringLiteral(" (-)")});
    return linhas;
}

QList<TLinha> Liquidos(const QList<TLinha> &avisados)
{
    // The "R" makes R41111 differ from the 41111 of the notified events. It is no part of the
    // account, and PreencherResumo cuts it off before reading an amount.
    QList<TLinha> linhas;
    for (const TLinha &linha : avisados)
        linhas.append({QLatin1Char('R') + linha.id, linha.descricao});
    return linhas;
}

const QList<TGrupoResumo> &GruposResumo()
{
    // Built once, on the first call. List order is row order, and the six DIOPS groups stay ahead
    // of the two SIP ones so that the rows of each bloco text form one run.
    static const QList<TGrupoResumo> grupos{
        {QStringLiteral("01"), QStringLiteral("4111"), QStringLiteral("EVENTOS AVISADOS - MÉDICO-HOSPITALAR"),
         TCalculo::Conta, kMedicos},
        {QStringLiteral("02"), QStringLiteral("4121"), QStringLiteral("(-) GLOSAS - MÉDICOS-HOSPITALAR"),
         TCalculo::Conta, Glosas(kMedicos)},
        {QStringLiteral("03"), QStringLiteral("Resumo"), QStringLiteral("EVENTOS LÍQUIDOS - MÉDICO-HOSPITALAR"),
         TCalculo::Liquido, Liquidos(kMedicos)},
        {QStringLiteral("04"), QStringLiteral("4112"), QStringLiteral("EVENTOS AVISADOS - ODONTOLÓGICO"),
         TCalculo::Conta, kOdontologicos},
        {QStringLiteral("05"), QStringLiteral("4122"), QStringLiteral("(-) GLOSAS - ODONTOLÓGICO"), TCalculo::Conta,
         Glosas(kOdontologicos)},
        {QStringLiteral("06"), QStringLiteral("Resumo"), QStringLiteral("EVENTOS LÍQUIDOS - ODONTOLÓGICOS"),
         TCalculo::Liquido, Liquidos(kOdontologicos)},
        {QStringLiteral("07"),
         QStringLiteral("S"),
         kIndenizaveis,
         TCalculo::Sip,
         {{QStringLiteral("A"), QStringLiteral("A - Consultas Médicas")},
          {QStringLiteral("B"), QStringLiteral("B - Outros Atendimentos Ambulatoriais")},
          {QStringLiteral("C"), QStringLiteral("C - Exames")},
          {QStringLiteral("D"), QStringLiteral("D - Terapias")},
          {QStringLiteral("E"), QStringLiteral("E - Internações")},
          {QStringLiteral("H"), QStringLiteral("H - Demais Despesas Médico-Hospitalares")}}},
        {QStringLiteral("08"),
         QString(),
         kIndenizaveis,
         TCalculo::Sip,
         {{QStringLiteral("I"), QStringLiteral("I - Procedimentos Odontológicos")}}}};
    return grupos;
}

// Justification lines: letter, description, account before 2013, amount column from 2013.
struct TLetra {
    QString letra;
    QString descricao;
    QString conta;
    // Names the amount that Cobertura reads from 2013 on. The accounts then depend on the contract
    // type, not on the letter, so among the medical lines this column is what tells the letters
    // apart.
    QString campo;
};

// The lines run in letter order, which is not account order: B takes 41115 while C takes 41112.
// They can't be paired by position with kMedicos.
const QList<TLetra> &LetrasMedicas()
{
    static const QList<TLetra> letras{
        {QStringLiteral("A"), QStringLiteral("Consultas Médicas"), QStringLiteral("41111"),
         QStringLiteral("valorConsultaTT")},
        {QStringLiteral("B"), QStringLiteral("Outros Atendimentos Ambulatoriais"), QStringLiteral("41115"),
         QStringLiteral("valorAtendimentoTT")},
        {QStringLiteral("C"), QStringLiteral("Exames"), QStringLiteral("41112"), QStringLiteral("valorExameTT")},
        {QStringLiteral("D"), QStringLiteral("Terapias"), QStringLiteral("41113"), QStringLiteral("valorTerapiaTT")},
        {QStringLiteral("E"), QStringLiteral("Internações"), QStringLiteral("41114"), QStringLiteral("valorInternTT")},
        {QStringLiteral("H"), QStringLiteral("Demais Despesas Médico-Hospitalares"), QStringLiteral("41116"),
         QStringLiteral("valorDespesasTT")}};
    return letras;
}

const TLetra kLetraOdontologica{QStringLiteral("I"), QStringLiteral("Procedimentos Odontológicos"),
                                QStringLiteral("41121"), QStringLiteral("valorOdontologicoTT")};

// The four Cobert_Assist accounts of a contract type, medical or dental, from 2013 on.
QStringList ContasCobertura(int contratacao, bool odontologico)
{
    // One row per contract type, 1 to 3, and the endings don't rise with it: type 2 uses 105, 106,
    // 205 and 206, type 3 uses 103, 104, 203 and 204. Sorting the rows would give accounts to the
    // wrong type.
    static const char *const finais[3][4] = {
        {"101", "102", "201", "202"}, {"105", "106", "205", "206"}, {"103", "104", "203", "204"}};
    // Medical type 1 gives 41111101, 41111102, 41111201 and 41111202; the dental root changes the
    // fifth digit, as in 41112101.
    const QString raiz = odontologico ? QStringLiteral("41112") : QStringLiteral("41111");
    QStringList contas;
    // contratacao has to be 1, 2 or 3, because it indexes the table directly.
    // PreencherJustificativa relies on getting four accounts back.
    for (const char *final : finais[contratacao - 1])
        contas << raiz + QLatin1String(final);
    return contas;
}

const QStringList kModalidades{QStringLiteral("Individual"), QStringLiteral("Coletivo Empresarial"),
                               QStringLiteral("Coletivo Adesão")};

TReportElement Valor(const QRectF &rect, const QString &field)
{
    return FieldElement(rect, field, TValueFormat::Cents, kMascara, Qt::AlignRight | Qt::AlignVCenter);
}

// Portrait page, 190 mm wide.
constexpr double kTopo = RptCabecalho::kAlturaCabecalhoTrimestre + 1.0;

// Summary columns: description, then total and the three contract types.
constexpr double kDescricaoResumo = 70.0;
constexpr double kValorResumo = 30.0;
// Column 0, the total, starts at 70 mm and the contract types at 100, 130 and 160 mm; the last one
// ends at 190 mm, the full page width.
double XResumo(int coluna) { return kDescricaoResumo + coluna * kValorResumo; }

// Lays out the summary with two nested groups, bloco outside and grupo inside. The column headings
// sit in the header of the inner group, not in the page header, so they stand above each set of
// lines.
void ModeloResumo(TReportDefinition &definition, double width)
{
    using RptCabecalho::Heading;
    definition.pageHeader.height = kTopo + 1.0;

    TReportGroup bloco;
    bloco.field = QStringLiteral("bloco");
    bloco.header.height = 8.0;
    bloco.header.Add(TextElement(QRectF(0, 2, width, 5), QStringLiteral("[bloco]"), Qt::AlignLeft, true, 9.0));

    TReportGroup grupo;
    grupo.field = QStringLiteral("grupo");
    grupo.header.height = 7.5;
    grupo.header.Add(TextElement(QRectF(1, 1, kDescricaoResumo - 1, 5), QStringLiteral("[descricao_grupo]"),
                                 Qt::AlignLeft, true, 7.0));
    grupo.header.Add(Heading(QRectF(XResumo(0), 1, kValorResumo, 5), QStringLiteral("Total"), Qt::AlignRight));
    const QStringList titulos{QStringLiteral("Individual"), QStringLiteral("Coletivo Empresarial"),
                              QStringLiteral("Coletivo por Adesão")};
    for (int i = 0; i < 3; ++i) {
        TReportElement titulo = Heading(QRectF(XResumo(i + 1), 1, kValorResumo, 5), titulos.at(i), Qt::AlignRight);
        titulo.font.bold = false;
        grupo.header.Add(titulo);
    }
    grupo.header.Add(LineElement(QRectF(0, 6.5, width, 0), 0.1));
    grupo.footer.height = 2.0;
    definition.groups = {bloco, grupo};

    TReportBand &detail = definition.detail;
    detail.height = 4.5;
    detail.Add(FieldElement(QRectF(3, 0, kDescricaoResumo - 3, 4.5), QStringLiteral("descricao")));
    TReportElement total = Valor(QRectF(XResumo(0), 0, kValorResumo, 4.5), QStringLiteral("total"));
    total.font.bold = true;
    detail.Add(total);
    // Same order as titulos above. Both loops place item i at XResumo(i + 1), so a swap in one
    // list alone would put amounts under the wrong heading.
    const QStringList campos{QStringLiteral("total_individual"), QStringLiteral("total_coletivo_empresarial"),
                             QStringLiteral("total_coletivo_adesao")};
    for (int i = 0; i < 3; ++i)
        detail.Add(Valor(QRectF(XResumo(i + 1), 0, kValorResumo, 4.5), campos.at(i)));
}

// Justification columns: letter, description, SIP, DIOPS, difference, justification.
constexpr double kLetra = 8.0;
constexpr double kDescricaoJustificativa = 58.0;
constexpr double kValorJustificativa = 28.0;
// Letter and description take 66 mm, where column 0 starts; three amounts of 28 mm then end at 150
// mm, which leaves 40 mm of a 190 mm page for the justification.
double XJustificativa(int coluna) { return kLetra + kDescricaoJustificativa + coluna * kValorJustificativa; }

// Lays out the justification. Its titles are common to the six groups and stand in the page
// header, below the common part that ends at kTopo.
void ModeloJustificativa(TReportDefinition &definition, double width)
{
    using RptCabecalho::Heading;
    TReportBand &header = definition.pageHeader;
    const QStringList titulos{QStringLiteral("SIP"), QStringLiteral("DIOPS"), QStringLiteral("DIFERENÇA"),
                              QStringLiteral("JUSTIFICATIVA")};
    const double justificativa = width - XJustificativa(3);
    for (int i = 0; i < 4; ++i) {
        const double largura = i == 3 ? justificativa : kValorJustificativa;
        header.Add(Heading(QRectF(XJustificativa(i), kTopo, largura, 5), titulos.at(i)));
    }
    header.Add(LineElement(QRectF(0, kTopo + 5.5, width, 0)));
    header.height = kTopo + 6.5;

    TReportGroup grupo;
    grupo.field = QStringLiteral("grupo");
    grupo.header.height = 8.0;
    grupo.header.Add(TextElement(QRectF(1, 2, kLetra + kDescricaoJustificativa - 1, 5),
                                 QStringLiteral("[descricao_grupo]"), Qt::AlignLeft, true, 6.5));
    // descricao_grupo is the same text in all groups, so the contract type printed over the
    // columns is what tells, say, group 01 from group 03.
    for (int i = 0; i < 4; ++i) {
        const double largura = i == 3 ? justificativa : kValorJustificativa;
        grupo.header.Add(TextElement(QRectF(XJustificativa(i), 2, largura, 5), QStringLiteral("[descricao_modalidade]"),
                                     Qt::AlignHCenter, false, 7.0));
    }
    grupo.header.Add(LineElement(QRectF(0, 7.5, width, 0), 0.1));
    grupo.footer.height = 3.0;
    definition.groups = {grupo};

    TReportBand &detail = definition.detail;
    detail.height = 6.0;
    detail.Add(FieldElement(QRectF(1, 0, kLetra - 1, 6), QStringLiteral("id"), TValueFormat::Text, QString(),
                            Qt::AlignHCenter | Qt::AlignVCenter));
    detail.Add(FieldElement(QRectF(kLetra, 0, kDescricaoJustificativa, 6), QStringLiteral("descricao")));
    const QStringList campos{QStringLiteral("total_sip"), QStringLiteral("total_diops"),
                             QStringLiteral("total_diferenca")};
    for (int i = 0; i < 3; ++i)
        detail.Add(Valor(QRectF(XJustificativa(i), 0, kValorJustificativa - 1, 6), campos.at(i)));
    // The cell in which the operator writes its justification.
    detail.Add(BoxElement(QRectF(XJustificativa(3) + 1, 0.5, justificativa - 1, 5), QColor(), 0.1));
}

}  // namespace

// Appends a row for each line of the fixed groups, 31 in all, even when the amounts are zero. The
// group's calculo decides whether they come from SIP letters or DIOPS accounts.
TReportTable TRptSipVsDiops::PreencherResumo(const TDiopsDados &dados) const
{
    TReportTable table(kCamposResumo);
    for (const TGrupoResumo &grupo : GruposResumo()) {
        for (const TLinha &linha : grupo.linhas) {
            Cents contratos[3] = {0, 0, 0};
            Cents total = 0;
            if (grupo.calculo == TCalculo::Sip) {
                for (int tipo = 1; tipo <= 3; ++tipo)
                    contratos[tipo - 1] = dados.DespesaSip(tipo, linha.id);
                // The SIP total is the sum of the three types, so 100, 50 and 25 give 175.
                total = contratos[0] + contratos[1] + contratos[2];
            } else {
                // A net-event line adds the disallowance account to the notified-event one.
                QStringList contas{grupo.calculo == TCalculo::Liquido ? linha.id.mid(1) : linha.id};
                // For R41111 the list already holds 41111 and gains 41211 here, so the loop below
                // runs twice; for a plain account it runs once.
                if (grupo.calculo == TCalculo::Liquido)
                    contas << QString(contas.first()).replace(2, 1, QLatin1Char('2'));
                for (const QString &conta : contas) {
                    // The total is read from the account itself, not summed from the contract
                    // types, so it need not equal the three columns. Disallowances are added with
                    // the sign they are read with.
                    total += dados.Movimento(conta);
                    for (int tipo = 1; tipo <= 3; ++tipo)
                        contratos[tipo - 1] += dados.MovimentoContratacao(conta, TDiopsDados::DigitoContratacao(tipo));
                }
            }
            table.Append({{QStringLiteral("bloco"), grupo.calculo == TCalculo::Sip ? kInformacaoSip : kInformacaoDiops},
                          {QStringLiteral("grupo"), grupo.grupo},
                          {QStringLiteral("descricao_grupo"), grupo.descricao},
                          {QStringLiteral("conta_grupo"), grupo.conta},
                          {QStringLiteral("id"), linha.id},
                          {QStringLiteral("descricao"), linha.descricao},
                          {QStringLiteral("total"), total},
                          {QStringLiteral("total_individual"), contratos[0]},
                          {QStringLiteral("total_coletivo_empresarial"), contratos[1]},
                          {QStringLiteral("total_coletivo_adesao"), contratos[2]}});
        }
    }
    return table;
}

// Appends 21 rows: for contract types 1 to 3 in turn, the six medical letters and then the dental
// one. The quarter decides the source of the DIOPS side: account movement up to 2012, coverage
// amounts from 2013 on.
TReportTable TRptSipVsDiops::PreencherJustificativa(const TDiopsDados &dados) const
{
    TReportTable table(kCamposJustificativa);
    // Comparing text works because the code is a fixed-width year and quarter: 201204 sorts before
    // 201301.
    const bool antes2013 = FTrimestre < QStringLiteral("201301");
    const bool primeiro = TCompetenciaTrimestral::GetTrimestre(FTrimestre) == QStringLiteral("01");
    const QString anterior = TCompetenciaTrimestral::GetAnterior(FTrimestre);
    for (int g = 1; g <= 6; ++g) {
        // Integer division pairs the groups: 1 and 2 give type 1, 3 and 4 type 2, 5 and 6 type 3.
        // The odd one of a pair is medical, the even one dental.
        const int contratacao = (g + 1) / 2;
        const bool odontologico = g % 2 == 0;
        const QList<TLetra> letras = odontologico ? QList<TLetra>{kLetraOdontologica} : LetrasMedicas();
        const QStringList contas = ContasCobertura(contratacao, odontologico);
        for (const TLetra &letra : letras) {
            const Cents sip = dados.DespesaSip(contratacao, letra.letra);
            Cents diops = 0;
            if (antes2013) {
                diops = dados.MovimentoContratacao(letra.conta, TDiopsDados::DigitoContratacao(contratacao));
            } else {
                // Coverage amounts accumulate over the year.
                diops = dados.Cobertura(letra.campo, FTrimestre, contas);
                // Takes off what had accumulated up to the quarter before: 500 in 201302 less 300
                // in 201301 leaves 200 for the second quarter. The first quarter is taken whole,
                // since the quarter before it belongs to another year's accumulation.
                if (!primeiro)
                    diops -= dados.Cobertura(letra.campo, anterior, contas);
            }
            // The padded g, 01 to 06, is the group key. The difference is stored without sign: SIP
            // 100 against DIOPS 130 gives 30, and so does the reverse; the two amounts beside it
            // show which is larger.
            table.Append({{QStringLiteral("grupo"), QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0'))},
                          {QStringLiteral("descricao_grupo"), kIndenizaveis},
                          {QStringLiteral("descricao_modalidade"), kModalidades.at(contratacao - 1)},
                          {QStringLiteral("id"), letra.letra},
                          {QStringLiteral("descricao"), letra.descricao},
                          {QStringLiteral("conta_diops"), antes2013 ? letra.conta : contas.at(0)},
                          {QStringLiteral("conta_diops1"), antes2013 ? QString() : contas.at(1)},
                          {QStringLiteral("conta_diops2"), antes2013 ? QString() : contas.at(2)},
                          {QStringLiteral("conta_diops3"), antes2013 ? QString() : contas.at(3)},
                          {QStringLiteral("campo"), antes2013 ? QString() : letra.campo},
                          {QStringLiteral("id_contratacao"), contratacao},
                          {QStringLiteral("total_sip"), sip},
                          {QStringLiteral("total_diops"), diops},
                          {QStringLiteral("total_diferenca"), sip > diops ? sip - diops : diops - sip}});
        }
    }
    return table;
}

QString TRptSipVsDiops::MensagemNaoCadastrada() const
{
    return QStringLiteral("A operadora ") + ZNString::FormatMask(FOperadora, TFormatMask::fmRegistroANS) +
           QStringLiteral(" e a competência ") + TCompetenciaTrimestral::MostrarFormatado(FTrimestre) +
           QStringLiteral(" não estão cadastradas no Banco de Dados do DIOPS.");
}

// Names the quarter before FTrimestre, not FTrimestre itself, and is worded as a question because
// this gap, unlike a missing current quarter, may be accepted.
QString TRptSipVsDiops::PerguntaAnteriorNaoCadastrada() const
{
    return QStringLiteral("A operadora ") + ZNString::FormatMask(FOperadora, TFormatMask::fmRegistroANS) +
           QStringLiteral(" e a competência ") +
           TCompetenciaTrimestral::MostrarFormatado(TCompetenciaTrimestral::GetAnterior(FTrimestre)) +
           QStringLiteral(" (competência anterior) não estão cadastradas no Banco de Dados do DIOPS. Isso pode "
                          "interferir no cálculo da cobertura assistencial pois os valores são acumulativos do "
                          "trimestre anterior.") +
           kLineBreak + QStringLiteral(" Deseja Continuar?");
}

// A missing connection is raised as an Error, while a failed presence check returns null, so
// callers have to handle both.
std::shared_ptr<TReport> TRptSipVsDiops::Imprimir()
{
    // Cleared first, so that a notice from an earlier call can't be taken for the result of this
    // one.
    FMensagem.clear();
    TZNConnection *diops = TZNDBConnection::GetInstance().GetConnection(QStringLiteral("diops"));
    if (!diops)
        throw Error(QStringLiteral("O Banco de Dados do DIOPS não está conectado."));
    const TDiopsDados dados(*diops, {FOperadora, FTrimestre});

    TReportDefinition definition;
    definition.orientation = TReportOrientation::Portrait;
    // Has to come before the Modelo functions, which need the returned width and work on the same
    // page header.
    const double width = RptCabecalho::AddPageHeaderComTrimestre(definition);
    TReportTable table;
    if (FTipoRelatorio == TTipoRelatorioSipVsDiops::ResumoConferencia) {
        ModeloResumo(definition, width);
        table = PreencherResumo(dados);
    } else {
        if (!dados.TrimestrePresente(FTrimestre)) {
            FMensagem = MensagemNaoCadastrada();
            return nullptr;
        }
        // The tests run from left to right: a first quarter needs no earlier one, the question is
        // asked just when the previous quarter is missing, and an unset FConfirmar counts as a no.
        if (TCompetenciaTrimestral::GetTrimestre(FTrimestre) != QStringLiteral("01") &&
            !dados.TrimestrePresente(TCompetenciaTrimestral::GetAnterior(FTrimestre)) &&
            !(FConfirmar && FConfirmar(PerguntaAnteriorNaoCadastrada())))
            return nullptr;
        ModeloJustificativa(definition, width);
        table = PreencherJustificativa(dados);
    }
    // Both objects are moved into the report, so neither may be read after this; later settings go
    // through report.
    auto report = std::make_shared<TReport>(std::move(definition), std::move(table));
    RptCabecalho::SetHeaderVariables(*report, kTitulo);
    report->SetVariable(QStringLiteral("lblNomeOperadora"), FNomeOperadora);
    report->SetVariable(QStringLiteral("lblTrimestre"), ZNString::FormatMask(FTrimestre, TFormatMask::fmTrimestre));
    return report;
}

QString TRptSipVsDiops::NomeArquivo() const
{
    const QString nome = FTipoRelatorio == TTipoRelatorioSipVsDiops::ResumoConferencia
                             ? QStringLiteral("Resumo_Conferência")
                             : QStringLiteral("Justificativa_Diferença");
    return nome + TVELALib::GetSufixoRelatorio({FOperadora, FTrimestre});
}

}  // namespace vela
