// relatorio TIPO --formato pdf|xls|html|doc --saida ARQUIVO: one of the quarter's reports
// written to a file, without preview.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "reports/RelatorioSipVsDiops.h"
#include "reports/RptAnaliticoApontamento.h"
#include "import/RptErrosImportacao.h"
#include "reports/RptResumoTrimestre.h"
#include "reports/RptTotaisItem.h"
#include "validation/RptValidaDados.h"
#include "reports/ZNReportLib.h"
#include "validation/ValidaMovimento.h"
#include "db/Sessao.h"

#include <QFileInfo>
#include <QMap>

namespace vela::cli {
namespace {

// Format option to the report file type code.
const QMap<QString, QString> kFormatos{{QStringLiteral("pdf"), QStringLiteral("PDF")},
                                       {QStringLiteral("xls"), QStringLiteral("XLSREPORT")},
                                       {QStringLiteral("html"), QStringLiteral("HTMLFILE")},
                                       {QStringLiteral("doc"), QStringLiteral("DOC")}};

// The report functions take the quarter from the session and not from an argument, so
// AbrirTrimestre must have succeeded before. The additional data is fetched only when --adicionais
// asks for it.
std::shared_ptr<TReport> Resumo(Args &args)
{
    TRptResumoTrimestre relatorio(TSessao::Instance().Chave());
    relatorio.FmostraDadosAdicionais = args.TakeFlag(QStringLiteral("--adicionais"));
    if (relatorio.FmostraDadosAdicionais)
        relatorio.FDescricao = TRptResumoTrimestre::DadosAdicionais(TSessao::Instance().Chave());
    return relatorio.Imprimir();
}

std::shared_ptr<TReport> Totais(const Context &context, Args &args)
{
    TRptTotaisItem relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    const QString escolha = args.Take(QStringLiteral("--contratacao"));
    // Without --contratacao all three contract types are included. "1,3" sets just those two, and
    // blanks around a number are trimmed, so "1, 3" in quotes works too.
    const QStringList tipos = escolha.isEmpty()
                                  ? QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}
                                  : escolha.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &tipo : tipos) {
        const QString codigo = tipo.trimmed();
        if (codigo == QStringLiteral("1"))
            relatorio.FIndividualouFamiliar = true;
        else if (codigo == QStringLiteral("2"))
            relatorio.FColetivoEmpresarial = true;
        else if (codigo == QStringLiteral("3"))
            relatorio.FColetivoporAdesao = true;
        else
            throw UsageError(QStringLiteral("Forma de contratação inválida: ") + codigo +
                             QStringLiteral(" (1, 2 ou 3)"));
    }
    // Reached by a value made of commas alone: SkipEmptyParts then leaves no parts and the loop
    // sets nothing. An omitted option does not get here, as it stands for all three.
    if (tipos.isEmpty())
        throw UsageError(QStringLiteral("Escolha a(s) forma(s) de Contratação."));
    auto report = relatorio.Imprimir();
    // A null report is not an exception: the reason is printed here and Relatorio turns the null
    // into its exit status.
    if (!report)
        context.Error(relatorio.FMSGErro);
    return report;
}

std::shared_ptr<TReport> Analitico(Args &args)
{
    TRptAnaliticoApontamento relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    relatorio.FZebrado = args.TakeFlag(QStringLiteral("--zebrado"));
    relatorio.FLinha = args.TakeFlag(QStringLiteral("--linha"));
    // Remembers that --ordem was given, because a loose "desc" belongs to it only then. Without
    // --ordem the word stays among the arguments and Relatorio refuses it as unexpected.
    bool ordenado = false;
    const QString ordem = args.Take(QStringLiteral("--ordem"), &ordenado);
    relatorio.FOrderBy = ordem;
    // "--ordem id_uf desc": the direction may come as the next word.
    QStringList rest = args.Remaining();
    if (ordenado && rest.removeOne(QStringLiteral("desc"))) {
        relatorio.FOrderBy += QStringLiteral(" desc");
        // args refers to the caller's options, so the shortened list replaces them there.
        // Otherwise the check for unexpected arguments in Relatorio would trip over "desc".
        args = Args(rest);
    }
    // Checked once the direction has been added, so that "id_uf desc" is judged the same way
    // whether it came as one quoted value or as two words.
    if (const std::optional<QString> erro = TRptAnaliticoApontamento::ErroOrdem(relatorio.FOrderBy))
        throw UsageError(*erro);
    return relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip(TSessao::Instance().Chave()));
}

// Findings of a validation run of the open quarter, in the order of the findings view.
std::shared_ptr<TReport> Validacao(const Context &context, CliProgress &progress, int &status)
{
    // Filled by the validation run and read by the report afterwards, so it has to outlive both.
    // Its rows are used only if the run was neither cancelled nor ended by an error.
    TTabelaErros tabela;
    TValidaMovimento run(TSessao::Instance().Chave(), tabela);
    run.AddObserver(&progress);
    run.Validar();
    run.DeleteObserver(&progress);
    // A cancelled run leaves status as the caller set it, Refused, while an error during the run
    // changes it to Failure. The report is not built from partial findings.
    if (run.Cancelar()) {
        context.Error(TValidaMovimento::kMensagemCancelado);
        return nullptr;
    }
    if (run.OcorreuErro()) {
        context.Error(QString(run.MensagemErro()).replace(kLineBreak, QStringLiteral("\n")));
        status = Failure;
        return nullptr;
    }
    TRptValidaDados relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    auto report = relatorio.Imprimir(tabela.Rows());
    if (!report)
        context.Error(relatorio.FMSGErro);
    return report;
}

// The lines refused by the last movement import (the work table's errors).
std::shared_ptr<TReport> ErrosImportacao(const Context &context)
{
    TRptErrosImportacao relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    auto report = relatorio.Imprimir(TRptErrosImportacao::LinhasComErro());
    if (!report)
        context.Error(relatorio.FMSGErro);
    return report;
}

// SIP versus DIOPS over the DIOPS data file of --diops (or of the options).
std::shared_ptr<TReport> Diops(const Context &context, Args &args, int &status)
{
    QString caminho = args.Take(QStringLiteral("--diops"));
    const QString escolha = args.Take(QStringLiteral("--tipo")).trimmed().toLower();
    const bool confirmar = args.TakeFlag(QStringLiteral("--confirmar"));
    const QString trimestre = TSessao::Instance().Chave().trimestre;
    // The quarter decides the starting type and --tipo overrides it. The availability test below
    // runs on the outcome, so it covers a type that was asked for as well as the starting one.
    TTipoRelatorioSipVsDiops tipo = TRelatorioSipvsDiops::TipoInicial(trimestre);
    if (escolha == QStringLiteral("resumo"))
        tipo = TTipoRelatorioSipVsDiops::ResumoConferencia;
    else if (escolha == QStringLiteral("justificativa"))
        tipo = TTipoRelatorioSipVsDiops::JustificativaDiferenca;
    else if (!escolha.isEmpty())
        throw UsageError(QStringLiteral("Tipo inválido: ") + escolha + QStringLiteral(" (resumo ou justificativa)"));
    if (tipo == TTipoRelatorioSipVsDiops::ResumoConferencia && !TRelatorioSipvsDiops::ResumoDisponivel(trimestre)) {
        context.Error(QStringLiteral("O Resumo para Conferência SIP x DIOPS só existe para trimestres anteriores a "
                                     "2013/01; use --tipo justificativa."));
        return nullptr;
    }
    // The path is settled in two steps: --diops first, then the default path. Only when both are
    // blank is it a usage error.
    if (caminho.trimmed().isEmpty())
        caminho = TRelatorioSipvsDiops::CaminhoPadrao();
    if (caminho.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Informe o Banco de Dados do DIOPS."));
    // Only the path of an existing file is made absolute. Other text is passed on as typed, so
    // messages about it show what the user wrote.
    if (QFileInfo(caminho).isFile())
        caminho = QFileInfo(caminho).absoluteFilePath();

    QString pergunta;
    // The callback answers the question with the value of --confirmar and keeps its text. When the
    // answer is no, the result is Cancelado and the kept question is printed below with a hint on
    // how to go on.
    const TResultadoSipVsDiops resultado = TRelatorioSipvsDiops::Executar(
        TSessao::Instance().Chave(), TSessao::Instance().Dados().nome, caminho, tipo, [&](const QString &texto) {
            pergunta = texto;
            return confirmar;
        });
    switch (resultado.tipo) {
    case TResultadoSipVsDiops::TTipo::Relatorio:
        return resultado.relatorio;
    case TResultadoSipVsDiops::TTipo::Aviso:
    case TResultadoSipVsDiops::TTipo::Erro:
        context.Error(resultado.texto);
        // The exit status depends on the file: if it exists, the report was refused for another
        // reason; if it does not, the command failed for lack of its input.
        status = QFileInfo::exists(caminho) ? Refused : Failure;
        return nullptr;
    case TResultadoSipVsDiops::TTipo::Cancelado:
        context.Error(QString(pergunta).replace(kLineBreak, QStringLiteral("\n")));
        context.Error(QStringLiteral("(use --confirmar para continuar)"));
        return nullptr;
    }
    return nullptr;
}

// Checks the format and output file, opens the quarter, builds the report named by the first
// remaining word and saves it. The builders return null when there is no report, having printed
// the reason where they have one, and may change status to say how the command ends.
int Relatorio(Context &context, Args &args)
{
    // Lower-cased because kFormatos is looked up by exact key, so "PDF" is accepted as "pdf". A
    // missing option gives an empty text, which is not in the map and is refused.
    const QString formato = args.Take(QStringLiteral("--formato")).trimmed().toLower();
    const QString saida = args.Take(QStringLiteral("--saida"));
    if (!kFormatos.contains(formato))
        throw UsageError(QStringLiteral("Formato inválido: ") + formato + QStringLiteral(" (pdf, xls, html ou doc)"));
    if (saida.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Informe o arquivo de saída com --saida ARQUIVO"));
    // --formato and --saida are already taken out, so the type must be the first word left. The
    // words after it become a separate list, from which each report takes its own options.
    QStringList words = args.Remaining();
    const QString tipo = words.isEmpty() ? QString() : words.takeFirst();
    Args options(words);

    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)  // a registration that is not there fails the report
        return aberto.status == Refused ? Failure : aberto.status;

    InterruptGuard guard;
    // Shared by the whole command: Validacao registers it as an observer, and the steps before and
    // after the report are shown through it.
    CliProgress progress(context);
    progress.Step(QStringLiteral("Preparando o relatório..."));
    std::shared_ptr<TReport> report;
    int status = Refused;  // when no report is made
    if (tipo == QStringLiteral("resumo"))
        report = Resumo(options);
    else if (tipo == QStringLiteral("totais"))
        report = Totais(context, options);
    else if (tipo == QStringLiteral("analitico"))
        report = Analitico(options);
    else if (tipo == QStringLiteral("diops"))
        report = Diops(context, options, status);
    else if (tipo == QStringLiteral("validacao"))
        report = Validacao(context, progress, status);
    else if (tipo == QStringLiteral("erros-importacao"))
        report = ErrosImportacao(context);
    else
        throw UsageError(QStringLiteral("Relatório desconhecido: ") + tipo);
    // Runs after the report was built, because only its builder knows which options belong to it.
    // It still comes before SaveToFile, so a call with a stray word writes no file.
    if (!options.Positionals().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: ") + options.Positionals().join(QLatin1Char(' ')));
    if (!report)
        return status;
    progress.Step(QStringLiteral("Gravando o relatório..."));
    // The map turns the option into the code that SaveToFile takes, such as "xls" into
    // "XLSREPORT". The lookup cannot miss, as the format was checked at the start.
    TZNReportLib::SaveToFile(*report, saida, kFormatos.value(formato));
    context.PrintJson(
        {{QStringLiteral("arquivo"), QFileInfo(saida).absoluteFilePath()}, {QStringLiteral("formato"), formato}});
    context.Print(QStringLiteral("Relatório gravado em \"") + saida + QStringLiteral("\""));
    return Done;
}

}  // namespace

// The usage text lists the options of all reports together, while each is read by one builder
// only: --zebrado by Analitico, --adicionais by Resumo, --tipo by Diops. A new report type needs
// both a branch in Relatorio and a mention here.
VELA_CLI_COMMAND(QStringLiteral("relatorio"),
                 QStringLiteral("relatorio resumo|totais|analitico|diops|validacao|erros-importacao --formato "
                                "pdf|xls|html|doc --saida ARQUIVO [--adicionais] [--contratacao 1,2,3] [--zebrado] "
                                "[--linha] [--ordem CAMPO [desc]] [--diops ARQUIVO] [--tipo resumo|justificativa] "
                                "[--confirmar]"),
                 Relatorio);

}  // namespace vela::cli
