/*
 * Adds to the wizard base the steps for restoring: the check of the chosen backup, the open dialog
 * and the copy over the data file. The constructor notes the data file's name and a starting
 * folder while the session can still be read; Procurar uses the folder only while no file is
 * chosen, and Executar uses the name as the target.
 */
#include "backup/ui/KRFrmBackupRestaurar.h"

#include "backup/BackupAssistente.h"
#include "backup/KRBackupLib.h"
#include "backup/ZNBackup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNFrmProgress.h"

#include "framework/ui/ZNWindows.h"
#include "ui_KRFrmBackupRestaurar.h"

#include <QScopeGuard>

namespace vela {

TKRFrmBackupRestaurar::TKRFrmBackupRestaurar(QWidget *parent)
    : TKRFrmBackupAssistente(parent), FUi(std::make_unique<Ui::KRFrmBackupRestaurar>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TKRFrmBackupRestaurar"));
    Preparar(FUi->edtArquivo, FUi->btnProcurar, FUi->pnlProgresso);
    const TSessao &sessao = TSessao::Instance();
    FBancoDados = sessao.NomeBancoDados();
    // Without an open registration there are no backup settings: the dialog starts in the
    // program's data folder.
    FPasta = BackupAssistente::PastaPadrao(
        sessao.Chave().operadora.isEmpty() ? QString() : TKRBackupLib(sessao.Chave().operadora).GetPasta());
}

TKRFrmBackupRestaurar::~TKRFrmBackupRestaurar() = default;

std::optional<TBackupAviso> TKRFrmBackupRestaurar::Verificar(const QString &path) const
{
    return BackupAssistente::VerificarArquivoRestauracao(path);
}

void TKRFrmBackupRestaurar::Procurar()
{
    // The filter is asked of a TKRBackupLib with no registration, so browsing does not need an
    // open operator.
    const QString path = ZNWindows::GetOpenFileName(windowTitle(), Arquivo().isEmpty() ? FPasta : Arquivo(),
                                                    TKRBackupLib(QString()).GetFilterBKDialog(), this);
    if (!path.isEmpty())
        SetArquivo(path);
}

bool TKRFrmBackupRestaurar::Executar(TZNFrmProgress &progresso)
{
    // Source and target are the reverse of a backup's: Arquivo() is read and FBancoDados is the
    // data file to be replaced.
    TZNBackup restore(Arquivo(), FBancoDados, *TZNDBConnection::GetInstance().GetConnection());
    restore.AddObserver(&progresso);
    // The copy holds while the panel asks whether to cancel.
    progresso.Acompanhar(&restore.Sinal());
    // The guard is destroyed before restore, so the panel lets go of the signal while it still
    // exists, also on failure.
    const auto largar = qScopeGuard([&progresso] { progresso.Acompanhar(nullptr); });
    try {
        if (!restore.Restore())
            return false;
    } catch (const std::exception &error) {
        const TBackupAviso aviso = BackupAssistente::ErroRestauracao(ErrorMessage(error));
        ZNWindows::Error(aviso.FTexto, aviso.FTitulo, this);
        return false;
    }
    const TBackupAviso aviso = BackupAssistente::BackupRestaurado(restore.GetFileSource(), FBancoDados);
    ZNWindows::Information(aviso.FTexto, aviso.FTitulo, this);
    return true;
}

}  // namespace vela
