// Every field of the backup and maintenance screens is announced by its label.
#include "BackupUiFixture.h"
#include "framework_ui/FormShape.h"

#include "backup/ui/KRFrmBackupConfig.h"
#include "backup/ui/KRFrmBackupConfirma.h"
#include "backup/ui/KRFrmBackupFazer.h"
#include "backup/ui/KRFrmBackupMensagem.h"
#include "backup/ui/KRFrmBackupRestaurar.h"
#include "backup/ui/KRFrmManutencaoDB.h"

using namespace vela;
using namespace vela::test;

namespace {

using RotulosTest = BackupUiTest;

// Compares complete lists of "label -> field" pairs, so a pair that is added, lost or renamed on a
// screen fails the test and the expected list must be changed with the form.
TEST_F(RotulosTest, EveryFieldIsAnnouncedByItsLabel)
{
    struct Case {
        // A function and not a finished widget, so that one screen exists at a time, built in its
        // own round and deleted at the end of it.
        std::function<QWidget *()> create;
        QStringList expected;
    };
    const Case cases[] = {
        {[] { return new TKRFrmBackupFazer; },
         Textos({"Informe o nome do arquivo de Backup a ser gerado -> edtArquivo"})},
        {[] { return new TKRFrmBackupRestaurar; }, Textos({"Nome do arquivo -> edtArquivo"})},
        {[] { return new TKRFrmBackupConfig; },
         Textos({"Data Base: -> dtpDataStart", "Data Prevista: -> dtpDataPrevista", "Data: -> edtDataUltimo",
                 "Hora: -> edtHoraUltimo", "Pasta Padrão: -> edtPasta", "dia(s) -> spnDias"})},
        {[] { return new TKRFrmBackupConfirma; }, Textos({"dia(s). -> edtDias"})},
        {[] { return new TKRFrmManutencaoDB; },
         Textos({"Mensagens de acompanhamento -> Memo", "Nome do Banco de Dados -> edtNomeArquivo"})},
        {[this] {
             return new TKRFrmBackupMensagem(TSessao::Instance().NomeBancoDados(), home.Path(QStringLiteral("x.sipk")),
                                             {});
         },
         Textos({"Nome do arquivo Backup -> edtBackup", "Nome do arquivo de Origem -> edtOrigem"})},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> screen(c.create());
        SCOPED_TRACE(screen->objectName().toStdString());
        QStringList rotulos = Rotulos(*screen);
        // Expected lists must be written in this order. It is case-sensitive, with capitals before
        // small letters, which is why "Pasta Padrão:" comes before "dia(s)" in the list for
        // TKRFrmBackupConfig.
        rotulos.sort();
        EXPECT_EQ(rotulos, c.expected);
    }
}

}  // namespace
