// resumo [--json]: the quarter at a glance, the same figures as the desktop's overview page.
#include "cli/Cli.h"
#include "cli/OpenQuarter.h"

#include "db/Money.h"
#include "framework/ZNString.h"
#include "overview/VisaoGeral.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace vela::cli {
namespace {

// Inteiro and Valor dress figures for the terminal only. The JSON functions insert counts as
// numbers and pass money through CentsToDecimalText, so a change of mask here does not reach
// --json.
QString Inteiro(qint64 value) { return ZNNumber::FormatInteger(QStringLiteral("###,###,###,##0"), value); }
QString Valor(Cents value) { return ZNNumber::FormatCents(QStringLiteral("###,###,###,##0.00"), value); }
// Wraps a bare quarter code in a key just to reach TrimestreFormatado, so the quarters of the
// history and of the comparison print in the same form as the open quarter, which has a key of its
// own.
QString Trimestre(const QString &codigo) { return TChaveRegistro{QString(), codigo}.TrimestreFormatado(); }

// The same TVariacao type carries counts and money, so the caller has to say which with dinheiro:
// true writes the earlier figure as decimal text made from cents, false writes it as a plain
// number. The flag must match the field passed in.
QJsonValue Variacao(const std::optional<TVariacao> &variacao, bool dinheiro)
{
    // No comparison gives a null in place of the object, so the member stays in the output and a
    // reader can test its value.
    if (!variacao)
        return QJsonValue::Null;
    QJsonObject json;
    json.insert(QStringLiteral("anterior"),
                dinheiro ? QJsonValue(CentsToDecimalText(variacao->anterior)) : QJsonValue(variacao->anterior));
    // Rounded to one decimal by scaling: 12.34 becomes 123.4, then 123, then 12.3. Halves go away
    // from zero, so -0.25 gives -0.3. Without a percentage the member is null while the earlier
    // figure is still given.
    json.insert(QStringLiteral("percentual"),
                variacao->percentual ? QJsonValue(std::round(*variacao->percentual * 10.0) / 10.0) : QJsonValue());
    json.insert(QStringLiteral("destacada"), variacao->destacada);
    return json;
}

// Follows the order of visao.quadros and of the items inside each one. A quadro with no items is
// still written, with an empty itens array.
QJsonArray Quadros(const TVisaoGeral &visao)
{
    QJsonArray quadros;
    for (const TQuadroVisaoGeral &quadro : visao.quadros) {
        QJsonArray itens;
        for (const TItemVisaoGeral &item : quadro.itens)
            itens.append(QJsonObject{{QStringLiteral("idItem"), item.idItem},
                                     {QStringLiteral("grupo"), item.grupo},
                                     {QStringLiteral("descricao"), item.descricao},
                                     {QStringLiteral("eventos"), item.eventos},
                                     {QStringLiteral("beneficiarios"), item.beneficiarios},
                                     {QStringLiteral("despesa"), CentsToDecimalText(item.despesa)}});
        quadros.append(QJsonObject{{QStringLiteral("contratacao"), quadro.tipoContratacao},
                                   {QStringLiteral("nomeContratacao"), quadro.nomeContratacao},
                                   {QStringLiteral("segmentacao"), quadro.segmentacao},
                                   {QStringLiteral("nomeSegmentacao"), quadro.nomeSegmentacao},
                                   {QStringLiteral("linhas"), quadro.linhas},
                                   {QStringLiteral("itens"), itens}});
    }
    return quadros;
}

// Builds the nested parts first and joins them in the object returned at the end. A missing last
// file, previous quarter or variation is written as null; the validation counts are the exception
// and are left out altogether.
QJsonObject Json(const TVisaoGeral &visao)
{
    QJsonArray grupos;
    // The flags given to Variacao follow the field: false for the number of events, true for the
    // expense, whose earlier value is in cents.
    for (const TGrupoVisaoGeral &grupo : visao.grupos)
        grupos.append(QJsonObject{{QStringLiteral("grupo"), grupo.letra},
                                  {QStringLiteral("descricao"), grupo.descricao},
                                  {QStringLiteral("eventos"), grupo.eventos},
                                  {QStringLiteral("despesa"), CentsToDecimalText(grupo.despesa)},
                                  {QStringLiteral("variacaoEventos"), Variacao(grupo.variacaoEventos, false)},
                                  {QStringLiteral("variacaoDespesa"), Variacao(grupo.variacaoDespesa, true)},
                                  {QStringLiteral("destacado"), grupo.Destacado()}});
    QJsonArray historico;
    for (const TPontoHistorico &ponto : visao.historico)
        historico.append(QJsonObject{{QStringLiteral("trimestre"), Trimestre(ponto.trimestre)},
                                     {QStringLiteral("despesa"), CentsToDecimalText(ponto.despesa)}});
    const TSituacaoMovimento &situacao = visao.situacao;
    QJsonObject validacao{{QStringLiteral("texto"), visao.TextoValidacao()},
                          {QStringLiteral("vigente"), situacao.ValidacaoVigente()}};
    // These three members exist only when Validado() holds, while texto and vigente are written
    // either way. A reader of the JSON must take a missing erros as "not validated", not as zero
    // errors.
    if (situacao.Validado()) {
        validacao.insert(QStringLiteral("erros"), situacao.erros);
        validacao.insert(QStringLiteral("avisos"), situacao.avisos);
        validacao.insert(QStringLiteral("validadoEm"), situacao.validadoEm.toString(Qt::ISODate));
    }
    // Starts as null and becomes an object only if there is a last file, so the ultimoArquivo
    // member is written in both cases.
    QJsonValue arquivo = QJsonValue::Null;
    if (visao.ultimoArquivo)
        arquivo = QJsonObject{{QStringLiteral("sequencial"), visao.ultimoArquivo->sequencial},
                              {QStringLiteral("geradoEm"), visao.ultimoArquivo->geradoEm.toString(Qt::ISODate)},
                              {QStringLiteral("nomeArquivo"), visao.ultimoArquivo->nomeArquivo},
                              {QStringLiteral("hash"), visao.ultimoArquivo->hash}};
    // QJsonObject keeps its members sorted by key, so the order of this list does not set the
    // order of the output. An empty trimestreAnterior turns into null here instead of going
    // through Trimestre, which would try to format a code that is not there.
    return QJsonObject{
        {QStringLiteral("operadora"), visao.chave.operadora},
        {QStringLiteral("trimestre"), visao.chave.TrimestreFormatado()},
        {QStringLiteral("nome"), visao.nome},
        {QStringLiteral("cnpj"), visao.cnpj},
        {QStringLiteral("tipoPlano"), visao.tipoPlano},
        {QStringLiteral("tipoApontamento"), visao.tipoApontamento},
        {QStringLiteral("linhas"), visao.linhas},
        {QStringLiteral("quadros"), Quadros(visao)},
        {QStringLiteral("grupos"), grupos},
        {QStringLiteral("trimestreAnterior"),
         visao.trimestreAnterior.isEmpty() ? QJsonValue() : QJsonValue(Trimestre(visao.trimestreAnterior))},
        {QStringLiteral("limiteVariacao"), visao.limiteVariacao},
        {QStringLiteral("historico"), historico},
        {QStringLiteral("validacao"), validacao},
        {QStringLiteral("ultimoArquivo"), arquivo},
        {QStringLiteral("proximoPasso"), QJsonObject{{QStringLiteral("passo"), visao.NomeProximoPasso()},
                                                     {QStringLiteral("texto"), visao.TextoProximoPasso()}}}};
}

void PrintQuadros(const Context &context, const TVisaoGeral &visao)
{
    for (const TQuadroVisaoGeral &quadro : visao.quadros) {
        // The blank line goes before each quadro, so it also parts the first one from the header
        // lines that Print has already written.
        context.Print(QString());
        context.Print(quadro.nomeContratacao + QStringLiteral(" / ") + quadro.nomeSegmentacao + QStringLiteral(": ") +
                      Inteiro(quadro.linhas) + QStringLiteral(" linhas de movimento"));
        // The negative width pads on the right, which aligns descriptions to the left in 45
        // columns; the positive widths align the figures to the right. A longer text is not cut
        // but pushes the rest of its row along. PrintGrupos uses the same widths for description,
        // events and expense, though it has no beneficiaries column.
        for (const TItemVisaoGeral &item : quadro.itens)
            context.Print(QStringLiteral("  %1 %2 %3 %4")
                              .arg(item.descricao, -45)
                              .arg(Inteiro(item.eventos), 15)
                              .arg(Inteiro(item.beneficiarios), 12)
                              .arg(Valor(item.despesa), 22));
    }
}

void PrintGrupos(const Context &context, const TVisaoGeral &visao)
{
    context.Print(QString());
    // The last percent sign of the heading is followed by a bracket, not a digit, so arg leaves it
    // as it stands: a limit of 20 reads "acima de 20 %".
    context.Print(visao.trimestreAnterior.isEmpty()
                      ? QStringLiteral("Grupos (sem o trimestre anterior no banco de dados):")
                      : QStringLiteral("Grupos, comparados a %1 (destaque acima de %2 %):")
                            .arg(Trimestre(visao.trimestreAnterior))
                            .arg(visao.limiteVariacao));
    for (const TGrupoVisaoGeral &grupo : visao.grupos) {
        QString linha = QStringLiteral("  %1 %2 %3")
                            .arg(grupo.descricao, -45)
                            .arg(Inteiro(grupo.eventos), 15)
                            .arg(Valor(grupo.despesa), 22);
        // Both variations are needed; a group with only one of them ends its row after the
        // expense. The three texts go into a single arg call, so a percent sign inside one of them
        // is not read as a marker by a later call. The asterisk is the highlight announced in the
        // heading.
        if (grupo.variacaoEventos && grupo.variacaoDespesa)
            linha += QStringLiteral("  eventos %1, despesa %2%3")
                         .arg(VisaoGeral::TextoVariacao(*grupo.variacaoEventos),
                              VisaoGeral::TextoVariacao(*grupo.variacaoDespesa),
                              grupo.Destacado() ? QStringLiteral("  *") : QString());
        context.Print(linha);
    }
}

// The text counterpart of Json, drawn from the same TVisaoGeral without working out any figure
// again. A new field of the overview has to be added to both functions to show in both outputs.
void Print(const Context &context, const TVisaoGeral &visao)
{
    context.Print(QStringLiteral("Operadora: ") +
                  ZNString::FormatMask(visao.chave.operadora, TFormatMask::fmRegistroANS) + QStringLiteral(" ") +
                  visao.nome);
    context.Print(QStringLiteral("Trimestre: ") + visao.chave.TrimestreFormatado() +
                  QStringLiteral("   Apontamento: ") + visao.tipoApontamento);
    context.Print(QStringLiteral("Linhas de movimento: ") + Inteiro(visao.linhas));
    PrintQuadros(context, visao);
    PrintGrupos(context, visao);
    context.Print(QString());
    // The whole history goes on one line, its quarters parted by semicolons. With no points the
    // label is printed with nothing after it.
    QStringList historico;
    for (const TPontoHistorico &ponto : visao.historico)
        historico << Trimestre(ponto.trimestre) + QStringLiteral(" ") + Valor(ponto.despesa);
    context.Print(QStringLiteral("Despesa líquida por trimestre: ") + historico.join(QStringLiteral("; ")));
    context.Print(QStringLiteral("Validação: ") + visao.TextoValidacao());
    // The first arg fills %1 alone; the call with three strings then takes the markers that are
    // left, %2 to %4, in one pass, so a percent sign in the file name is not taken for a marker.
    if (visao.ultimoArquivo)
        context.Print(QStringLiteral("Último arquivo: sequencial %1, %2, %3, hash %4")
                          .arg(visao.ultimoArquivo->sequencial)
                          .arg(VisaoGeral::TextoDataHora(visao.ultimoArquivo->geradoEm),
                               visao.ultimoArquivo->nomeArquivo, visao.ultimoArquivo->hash));
    else
        context.Print(QStringLiteral("Último arquivo: nenhum arquivo gerado"));
    context.Print(QStringLiteral("Próximo passo: ") + visao.TextoProximoPasso());
}

int Resumo(Context &context, Args &args)
{
    // Checked before AbrirTrimestre, so a mistyped call ends as a usage error without opening the
    // quarter.
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: ") + args.Positionals().first());
    // When the quarter does not open, its status becomes the command's own result. The key and the
    // connection are used only after this test.
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;
    // Calculated once, whichever output is chosen, so the text and the JSON are two views of one
    // result.
    const TVisaoGeral visao = VisaoGeral::Calcular(aberto.chave, aberto.conexao);
    if (context.json)
        context.PrintJson(Json(visao));
    else
        Print(context, visao);
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("resumo"),
                 QStringLiteral("resumo [--json]   o trimestre num relance: movimento, grupos, validação, último "
                                "arquivo e próximo passo"),
                 Resumo);

}  // namespace vela::cli
