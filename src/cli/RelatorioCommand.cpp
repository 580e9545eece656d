// relatorio TIPO --formato pdf|xls|html|doc --saida ARQUIVO: one of the quarter's reports
// written to a file, without preview.
#include "cli/Cli.h"
#include "cli/OpenQuarter.h"

#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "reports/RptAnaliticoApontamento.h"
#include "reports/RptResumoTrimestre.h"
#include "reports/RptTotaisItem.h"
#include "reports/ZNReportLib.h"

#include <QMap>

namespace vela::cli {
namespace {

// Format option to the report file type code.
const QMap<QString, QString> kFormatos{{QStringLiteral("pdf"), QStringLiteral("PDF")},
                                       {QStringLiteral("xls"), QStringLiteral("XLSREPORT")},
                                       {QStringLiteral("html"), QStringLiteral("HTMLFILE")},
                                       {QStringLiteral("doc"), QStringLiteral("DOC")}};

// The open operator's name, shown in the report headers.
void CarregarNomeOperadora()
{
    TZNApplication &application = TZNApplication::GetInstance();
    const QVariant nome = ZNData::Scalar(
        QStringLiteral("select nome from operadora where id_operadora = :pop and id_trimestre = :ptri"),
        {{QStringLiteral("pop"), application.GetVar(QStringLiteral("id_operadora"))},
         {QStringLiteral("ptri"), application.GetVar(QStringLiteral("id_trimestre"))}});
    application.SetVar(QStringLiteral("nome_operadora"), nome.toString().trimmed());
}

std::shared_ptr<TReport> Resumo(Args &args)
{
    TRptResumoTrimestre relatorio;
    relatorio.FmostraDadosAdicionais = args.TakeFlag(QStringLiteral("--adicionais"));
    if (relatorio.FmostraDadosAdicionais)
        relatorio.FDescricao = TRptResumoTrimestre::DadosAdicionais();
    return relatorio.Imprimir();
}

std::shared_ptr<TReport> Totais(const Context &context, Args &args)
{
    TRptTotaisItem relatorio;
    const QString escolha = args.Take(QStringLiteral("--contratacao"));
    const QStringList tipos = escolha.isEmpty() ? QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                                              QStringLiteral("3")}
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
            throw UsageError(QStringLiteral("Forma de contratação inválida: ") + codigo + QStringLiteral(" (1, 2 ou 3)"));
    }
    if (tipos.isEmpty())
        throw UsageError(QStringLiteral("Escolha a(s) forma(s) de Contratação."));
    auto report = relatorio.Imprimir();
    if (!report)
        context.Error(relatorio.FMSGErro);
    return report;
}

std::shared_ptr<TReport> Analitico(Args &args)
{
    TRptAnaliticoApontamento relatorio;
    relatorio.FZebrado = args.TakeFlag(QStringLiteral("--zebrado"));
    relatorio.FLinha = args.TakeFlag(QStringLiteral("--linha"));
    bool ordenado = false;
    const QString ordem = args.Take(QStringLiteral("--ordem"), &ordenado);
    relatorio.FOrderBy = ordem;
    // "--ordem id_uf desc": the direction may come as the next word.
    QStringList rest = args.Remaining();
    if (ordenado && rest.removeOne(QStringLiteral("desc"))) {
        relatorio.FOrderBy += QStringLiteral(" desc");
        args = Args(rest);
    }
    return relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip());
}

int Relatorio(Context &context, Args &args)
{
    const QString formato = args.Take(QStringLiteral("--formato")).trimmed().toLower();
    const QString saida = args.Take(QStringLiteral("--saida"));
    if (!kFormatos.contains(formato))
        throw UsageError(QStringLiteral("Formato inválido: ") + formato + QStringLiteral(" (pdf, xls, html ou doc)"));
    if (saida.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Informe o arquivo de saída com --saida ARQUIVO"));
    QStringList words = args.Remaining();
    const QString tipo = words.isEmpty() ? QString() : words.takeFirst();
    Args options(words);

    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    if (!AbrirOperadoraTrimestre(context))
        return Failure;
    CarregarNomeOperadora();

    std::shared_ptr<TReport> report;
    if (tipo == QStringLiteral("resumo"))
        report = Resumo(options);
    else if (tipo == QStringLiteral("totais"))
        report = Totais(context, options);
    else if (tipo == QStringLiteral("analitico"))
        report = Analitico(options);
    else if (QStringList{QStringLiteral("diops"), QStringLiteral("validacao"), QStringLiteral("erros-importacao")}
                 .contains(tipo)) {
        context.Error(QStringLiteral("Relatório ainda não disponível na linha de comando: ") + tipo);
        return Failure;
    } else {
        throw UsageError(QStringLiteral("Relatório desconhecido: ") + tipo);
    }
    if (!options.Positionals().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: ") + options.Positionals().join(QLatin1Char(' ')));
    if (!report)
        return Refused;
    TZNReportLib::SaveToFile(*report, saida, kFormatos.value(formato));
    context.Print(QStringLiteral("Relatório gravado em \"") + saida + QStringLiteral("\""));
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("relatorio"),
                 QStringLiteral("relatorio resumo|totais|analitico --formato pdf|xls|html|doc --saida ARQUIVO "
                                "[--adicionais] [--contratacao 1,2,3] [--zebrado] [--linha] [--ordem CAMPO [desc]]"),
                 Relatorio);

}  // namespace vela::cli
