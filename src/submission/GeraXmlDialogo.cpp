/*
 * Drives one generation from the OK button: cheap checks on folder and number, then the movement
 * validation, then the settling of leftovers, and last the writing of the file at raised priority.
 * A refusal at either check stage returns early with only the warning set, so the options are not
 * saved and the number does not advance. Once the generation has started, every outcome saves the
 * options and moves to the next number, exceptions included. The static helpers read ENVIO
 * directly and keep no state; the dialog's own state is its public fields, which the caller fills
 * or loads with "Carregar" before pressing OK.
 */
#include "submission/GeraXmlDialogo.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "db/OpcaoDAL.h"
#include "sip/KRVigenciaTrimestralBase.h"
#include "totals/RecalculoAutomatico.h"
#include "db/GeraXmlRecuperacao.h"
#include "validation/TabelaErros.h"
#include "validation/ValidaMovimento.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/resource.h>
#endif

namespace vela {
int TValidacaoMovimentoPrevia::Validar()
{
    // The error table lives only for this run; the caller gets nothing but the count.
    TTabelaErros tabela;
    TValidaMovimento run(FChave, tabela);
    if (FObserver)
        run.AddObserver(FObserver);
    run.Validar();
    if (FObserver)
        run.DeleteObserver(FObserver);
    // A cancelled or failed run may have counted no errors, and 0 would let the generation
    // proceed. The floor of 1 blocks it: 0 becomes 1, while 7 stays 7.
    if (run.OcorreuErro() || run.Cancelar())
        return std::max(run.QtdErros(), 1);
    return run.QtdErros();
}

TPrioridadeElevada::TPrioridadeElevada()
{
#ifdef Q_OS_UNIX
    // getpriority can legitimately return -1, so only errno tells a failure from a real priority,
    // and it has to be cleared first.
    errno = 0;
    const int atual = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return;
    FAnterior = atual;
    // The highest the system grants: an unprivileged process keeps what it has.
    for (int nice = -20; nice < atual; ++nice) {
        // Lower nice values mean higher priority, so the first accepted value is the best
        // available. From 0 with a limit of -5, the calls for -20 to -6 fail and -5 is kept. The
        // loop ends before the current value, so it never lowers the priority.
        if (setpriority(PRIO_PROCESS, 0, nice) == 0) {
            FAlterada = true;
            return;
        }
    }
#endif
}

TPrioridadeElevada::~TPrioridadeElevada()
{
#ifdef Q_OS_UNIX
    // FAnterior holds a real priority only when the constructor changed it; otherwise it may still
    // be its default 0.
    if (FAlterada)
        setpriority(PRIO_PROCESS, 0, FAnterior);
#endif
}

int TGeraXmlDialogo::ProximoSequencial(const TChaveRegistro &chave)
{
    // max gives null when the registration has no sends, which yields 1. Gaps are not refilled:
    // with 1, 2 and 5 recorded the answer is 6. Counting 99999 would push the next number to
    // 100000.
    const QVariant maior = ZNData::Scalar(
        QStringLiteral("select max(sequencial) from envio where id_operadora = :pop and id_trimestre = :ptri and "
                       "sequencial <> 99999"),
        {{QStringLiteral("pop"), chave.operadora}, {QStringLiteral("ptri"), chave.trimestre}});
    return maior.isNull() || !maior.isValid() ? 1 : maior.toInt() + 1;
}

QString TGeraXmlDialogo::NomeArquivoProposto(const QString &registroANS, const QString &trimestre,
                                             const QDateTime &agora)
{
    // Slashes cannot stand in a file name and colons are refused on some systems, so a date shown
    // as 01/04/2024 goes in as 01042024.
    const QString inicio = RegionalFormats::FormatDate(TKRVigenciaTrimestralBase::CompetenciaParaData(trimestre));
    const QString momento = RegionalFormats::FormatDate(agora.date()) + RegionalFormats::FormatTime(agora.time());
    return registroANS + QLatin1Char('_') + QString(inicio).remove(QLatin1Char('/')) + QLatin1Char('_') +
           QString(momento).remove(QLatin1Char('/')).remove(QLatin1Char(':')) + QStringLiteral(".xsip");
}

// The blank test comes first so that an empty folder gets its own message instead of "not found".
// Only the first failure is reported.
std::optional<TAvisoGeracao> TGeraXmlDialogo::VerificarPreCondicoes(const QString &pasta, int sequencial)
{
    if (pasta.trimmed().isEmpty())
        return TAvisoGeracao{QStringLiteral("Informe o nome da pasta para gerar o arquivo XML do SIP."),
                             QStringLiteral("Pasta não informada")};
    if (!QFileInfo(pasta).isDir())
        return TAvisoGeracao{QStringLiteral("A pasta informada para gerar o XML do SIP não foi encontrada.") +
                                 kLineBreak + kLineBreak + pasta,
                             QStringLiteral("Pasta não encontrada")};
    if (sequencial <= 0)
        return TAvisoGeracao{QStringLiteral("O número do sequencial deve ser maior do que 0"),
                             QStringLiteral("Sequencial Inválido")};
    return std::nullopt;
}

std::optional<TAvisoGeracao> TGeraXmlDialogo::VerificarSequencialLivre(const TChaveRegistro &chave, int sequencial)
{
    // Worked out before the tests because both refusals below suggest it.
    const QString proximo =
        QStringLiteral("Informe outro sequencial; o próximo livre é %1.").arg(ProximoSequencial(chave));
    const QString titulo = QStringLiteral("Sequencial Inválido");
    if (sequencial == kSequencialRecalculo)
        return TAvisoGeracao{QStringLiteral("O sequencial %1 é reservado e não pode ser usado.").arg(sequencial) +
                                 kLineBreak + proximo,
                             titulo};
    auto query = ZNData::CreateQuery(
        QStringLiteral("select nome_arquivo, data from envio where id_operadora = :pop and id_trimestre = :ptri and "
                       "sequencial = :pseq"));
    query->Bind(QStringLiteral("pop"), chave.operadora);
    query->Bind(QStringLiteral("ptri"), chave.trimestre);
    query->Bind(QStringLiteral("pseq"), sequencial);
    query->Open();
    if (!query->Next())
        return std::nullopt;
    // The row alone makes the number taken; a blank file name or invalid date only shortens the
    // message.
    QString usado = QStringLiteral("O sequencial %1 já foi usado").arg(sequencial);
    if (const QString nome = query->AsString(QStringLiteral("NOME_ARQUIVO")).trimmed(); !nome.isEmpty())
        usado += QStringLiteral(" no arquivo \"") + nome + QLatin1Char('"');
    if (const QDate data = query->Value(QStringLiteral("DATA")).toDate(); data.isValid())
        usado += QStringLiteral(", gerado em ") + RegionalFormats::FormatDate(data);
    return TAvisoGeracao{usado + QLatin1Char('.') + kLineBreak + proximo, titulo};
}

void TGeraXmlDialogo::Opcoes(const QString &Action)
{
    TOpcaoDAL dal;
    TOpcaoModel model = dal.GetOrCreate(FChave);
    // Case is ignored, so "Salvar" and "SALVAR" act alike; an unknown action changes nothing.
    const QString action = Action.toUpper();
    if (action == QStringLiteral("CARREGAR")) {
        PastaXml = model.Pasta_Xml;
        EnviarXMLSemValidar = model.Enviar_XML_Sem_Validar;
        ValidarXML = model.ValidaXMLGeracao;
    } else if (action == QStringLiteral("SALVAR")) {
        // Saving starts from the model just read, so EnviarXMLSemValidar keeps its stored value
        // and a change made in the dialog lasts only for the session.
        model.Pasta_Xml = PastaXml;
        model.ValidaXMLGeracao = ValidarXML;
        dal.Save(model);
    }
}

TResultadoDialogo TGeraXmlDialogo::BtnOKClick(IValidacaoPrevia &validacao, IObserver *observer)
{
    TResultadoDialogo saida;
    saida.aviso = VerificarPreCondicoes(PastaXml, Sequencial);
    if (!saida.aviso)
        saida.aviso = VerificarSequencialLivre(FChave, Sequencial);
    if (saida.aviso)
        return saida;
    if (!EnviarXMLSemValidar && validacao.Validar() > 0) {
        saida.aviso = TAvisoGeracao{kErroValidacao + kLineBreak + kCorrigir, QStringLiteral("Erro")};
        return saida;
    }
    // Runs after the folder is known to exist and before the new file is begun, so only leftovers
    // of earlier generations are there to settle.
    saida.recuperados = GeraXmlRecuperacao::Concluir({PastaXml});
    saida.arquivo = QDir(PastaXml).filePath(NomeArquivoXml);
    TGeraXml geracao(FChave, saida.arquivo, Sequencial);
    geracao.SetRelogio(Relogio);
    if (observer)
        geracao.AddObserver(observer);
    try {
        // Declared inside the try so that the old priority is back before the catch block or the
        // code after it runs.
        const TPrioridadeElevada prioridade;
        saida.resultado = geracao.GerarArquivo();
    } catch (...) {
        // A failed generation goes on as a cancelled one: options kept, next number offered.
        Opcoes(QStringLiteral("Salvar"));
        ++Sequencial;
        throw;
    }
    saida.mensagem = TAvisoGeracao{geracao.Mensagem(), geracao.Titulo()};
    saida.avisosNivel = geracao.Avisos();
    // A cancelled generation returns normally and passes here too, so its number is also skipped.
    Opcoes(QStringLiteral("Salvar"));
    ++Sequencial;
    return saida;
}

}  // namespace vela
