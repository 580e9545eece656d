/*
 * Checks a database path, words the confirmation and runs a compaction or repair through
 * TZNFBEFix, collecting lines in FMemo and the outcome in FMensagem. VerificarCaminho and Pergunta
 * only return a message to show, and Executar does not repeat them, so the caller consults them
 * first. Executar treats both an exception and an error found in the collected lines as failure.
 */
#include "backup/KRManutencaoDB.h"

#include "backup/ZNFBEFix.h"
#include "db/BancoServidor.h"
#include "framework/Errors.h"

#include <QFileInfo>

namespace vela {

std::optional<TBackupAviso> TKRManutencaoDB::VerificarCaminho(const QString &path)
{
    const QString caption = QStringLiteral("Atenção");
    if (path.trimmed().isEmpty())
        return TBackupAviso{QStringLiteral("Deve ser informado o nome do banco de dados"), caption};
    // isFile() is false for a folder as well as for a missing file, so both get this message.
    if (!QFileInfo(path).isFile())
        return TBackupAviso{QStringLiteral("O banco de dados informado é inválido. Informado:") + kLineBreak + path,
                            caption};
    return std::nullopt;
}

QString TKRManutencaoDB::Palavra(TManutencaoOperacao operacao)
{
    return operacao == TManutencaoOperacao::Compactar ? QStringLiteral("compactar") : QStringLiteral("reparar");
}

std::optional<TBackupAviso> TKRManutencaoDB::Pergunta(const QString &path, TManutencaoOperacao operacao,
                                                      const QString &aberto)
{
    // Another file can be worked on without closing the open one, so there is nothing to confirm.
    if (!MesmoBanco(aberto, path))
        return std::nullopt;
    const bool compactar = operacao == TManutencaoOperacao::Compactar;
    return TBackupAviso{QStringLiteral("Para ") + Palavra(operacao) +
                            QStringLiteral(" o banco atual é necessário fechar o banco de dados") + kLineBreak +
                            kLineBreak + QStringLiteral("Confirma?"),
                        compactar ? QStringLiteral("Compactar Banco") : QStringLiteral("Reparar Banco")};
}

void TKRManutencaoDB::Registrar(const QString &linha)
{
    // The line is stored before the observers are notified, so one that reads FMemo already finds
    // it there.
    FMemo << linha;
    FSubjectInfo.VarText = linha;
    NotifyObservers();
}

void TKRManutencaoDB::MostrarCopiaMantida()
{
    // The data can still be restored from the intermediate copy: say where it is.
    if (!FZNFBE.FArquivoIntermediario.isEmpty())
        FMemo << QStringLiteral("Cópia intermediária mantida em: ") + FZNFBE.FArquivoIntermediario;
}

bool TKRManutencaoDB::Executar(const QString &path, TManutencaoOperacao operacao)
{
    // The check at the end scans the whole memo, so an error line left by an earlier run would
    // make this one fail.
    FMemo.clear();
    FZNFBE.SetDBConnection(&FConnection);
    const QString palavra = Palavra(operacao);
    const QString falha = QStringLiteral("Ocorreu um erro ao tentar ") + palavra + QStringLiteral(" o banco de dados");
    const QString tituloFalha = QStringLiteral("Erro ao tentar ") + palavra + QStringLiteral(" o banco de dados");
    const bool compactar = operacao == TManutencaoOperacao::Compactar;
    Registrar(compactar ? QStringLiteral("Compactando banco de dados...")
                        : QStringLiteral("Reparando banco de dados..."));
    try {
        if (compactar) {
            FZNFBE.Compactar(path);
            // The tool's log joins the memo so that the check after the run can find errors that
            // raised no exception.
            FMemo << FZNFBE.Log();
        } else {
            FZNFBE.Reparar(path);
        }
    } catch (const LogError &error) {
        // Handled ahead of the general case, so that a log that cannot be opened keeps its own
        // message and title.
        FMensagem = {error.message(), QStringLiteral("Erro ao tentar abrir arquivo de log")};
        MostrarCopiaMantida();
        return false;
    } catch (const std::exception &error) {
        FMensagem = {falha + kLineBreak + kLineBreak + ErrorMessage(error), tituloFalha};
        MostrarCopiaMantida();
        return false;
    }
    FMemo << QString();
    Registrar(QStringLiteral("Processo concluído..."));
    // Reaching this point only means that nothing was thrown; the scan decides the result. It also
    // covers the lines added by Registrar, so their wording must not read as an error.
    if (TZNFBEFix::LogIndicaErro(FMemo.join(kLineBreak))) {
        FMensagem = {falha, tituloFalha};
        MostrarCopiaMantida();
        return false;
    }
    FMensagem = {QStringLiteral("Processo concluído"), QStringLiteral("Processo concluído")};
    return true;
}

}  // namespace vela
