/*
 * Adds to the wizard base what is particular to making a backup: the proposed file, the save
 * dialog, the check, the copy and the result window. The constructor stores the session's data in
 * members, and the later steps work from these instead of from the session. Executar fills
 * FArquivoGerado on success, and Concluido passes it to the result window.
 */
#include "backup/ui/KRFrmBackupFazer.h"

#include "backup/BackupAssistente.h"
#include "backup/KRBackupLib.h"
#include "backup/ZNBackup.h"
#include "backup/ui/KRFrmBackupMensagem.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNFrmProgress.h"

#include "framework/ui/ZNWindows.h"
#include "ui_KRFrmBackupFazer.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace vela {

TKRFrmBackupFazer::TKRFrmBackupFazer(QWidget *parent)
    : TKRFrmBackupAssistente(parent), FUi(std::make_unique<Ui::KRFrmBackupFazer>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TKRFrmBackupFazer"));
    Preparar(FUi->edtArquivo, FUi->btnProcurar, FUi->pnlProgresso);
    // The copy closes the data file (and with it the session): what the wizard needs of
    // them is read now.
    const TSessao &sessao = TSessao::Instance();
    FBancoDados = sessao.NomeBancoDados();
    FOperadoraID = sessao.Chave().operadora;
    FOperadora = {sessao.Chave().operadora, sessao.Dados().cnpj, sessao.Dados().nome};
    TKRBackupLib lib(FOperadoraID);
    SetArquivo(BackupAssistente::ArquivoProposto(lib));
}

TKRFrmBackupFazer::~TKRFrmBackupFazer() = default;

std::optional<TBackupAviso> TKRFrmBackupFazer::Verificar(const QString &path) const
{
    return BackupAssistente::VerificarArquivoBackup(path);
}

void TKRFrmBackupFazer::Procurar()
{
    const TKRBackupLib lib(FOperadoraID);
    const QString path = ZNWindows::GetSaveFileName(windowTitle(), Arquivo(), lib.GetFilterBKDialog(), this);
    // A cancelled dialog returns an empty path; the name already in the field is then kept.
    if (!path.isEmpty())
        SetArquivo(path);
}

bool TKRFrmBackupFazer::Executar(TZNFrmProgress &progresso)
{
    TZNBackup backup(FBancoDados, Arquivo(), *TZNDBConnection::GetInstance().GetConnection());
    backup.AddObserver(&progresso);
    // The copy holds while the panel asks whether to cancel.
    progresso.Acompanhar(&backup.Sinal());
    // Declared after backup, the guard runs before backup is destroyed, on every way out, so the
    // panel does not keep a pointer to a signal that is gone.
    const auto largar = qScopeGuard([&progresso] { progresso.Acompanhar(nullptr); });
    try {
        // A false result ends without a message here; only an exception is shown, through
        // ErroBackup.
        if (!backup.Backup())
            return false;
        // Only the folder is remembered: for /dados/bk/a.sipk absolutePath gives /dados/bk.
        TKRBackupLib(FOperadoraID).SalvarDadosBackup(QFileInfo(backup.GetFileTarget()).absolutePath());
    } catch (const std::exception &error) {
        const TBackupAviso aviso = BackupAssistente::ErroBackup(ErrorMessage(error));
        ZNWindows::Error(aviso.FTexto, aviso.FTitulo, this);
        return false;
    }
    FArquivoGerado = backup.GetFileTarget();
    return true;
}

void TKRFrmBackupFazer::Concluido()
{
    if (!FMostrarResultado)
        return;
    TKRFrmBackupMensagem resultado(FBancoDados, FArquivoGerado, FOperadora, parentWidget());
    ZNWindows::ExecModal(resultado);
}

}  // namespace vela
