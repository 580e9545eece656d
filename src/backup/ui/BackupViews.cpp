/*
 * Each screen goes to the router as a template argument, so a new one in this area needs its
 * header included and its own Register line in RegistrarViewsBackup.
 */
#include "backup/ui/BackupViews.h"

#include "backup/ui/KRFrmBackupConfig.h"
#include "backup/ui/KRFrmBackupConfirma.h"
#include "backup/ui/KRFrmBackupFazer.h"
#include "backup/ui/KRFrmBackupRestaurar.h"
#include "backup/ui/KRFrmManutencaoDB.h"
#include "framework/ui/ZNViewRouter.h"

namespace vela {

void RegistrarViewsBackup()
{
    TZNViewRouter::Register<TKRFrmBackupFazer>();
    TZNViewRouter::Register<TKRFrmBackupRestaurar>();
    TZNViewRouter::Register<TKRFrmBackupConfig>();
    TZNViewRouter::Register<TKRFrmBackupConfirma>();
    TZNViewRouter::Register<TKRFrmManutencaoDB>();
}

}  // namespace vela
