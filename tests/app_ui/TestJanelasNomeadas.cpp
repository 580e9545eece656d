// Every window the main window's commands open, read as assistive technology reads it: each
// control a person can operate has a name.
#include "QStringPrinter.h"
#include "common_ui/JanelaRegistrada.h"
#include "common/NomesAcessiveis.h"

#include <QDialog>
#include <QMap>

namespace vela::test {
namespace {

class JanelasNomeadasTest : public JanelaRegistradaTest {};

TEST_F(JanelasNomeadasTest, EveryWindowOfTheCommandsNamesItsControls)
{
    window->show();
    QMap<QString, QStringList> semNome;
    // Runs in place of each dialog's modal loop: shows it, collects the controls without a name
    // and rejects it, so the command returns and the next one can run.
    roteiro = [&semNome](QDialog &dialog) {
        dialog.show();
        const QStringList faltam = SemNomeAcessivel(dialog);
        // Only windows with a finding enter the map, so an empty map at the end means success.
        if (!faltam.isEmpty())
            semNome[dialog.objectName()] = faltam;
        return int(QDialog::Rejected);
    };
    for (const char *comando :
         {"acSelecionarPeriodo", "acValidaMovimento", "acGeraXML", "acValidaArquivoXML", "acOpcao", "acBackupFazer",
          "acBackupRestaurar", "acBackupConfigurar", "acManutencaoBanco", "acImportaDados", "acExcluiMovimento",
          "acRecalcularTotais", "acRelatorioResumoTrimestre", "acRelatorioTotaisItem", "acRelatorioAnalitico",
          "acRelatorioSipvsDiops"})
        Comando(comando);
    // An empty map would also result if no dialog had opened, so at least 10 must have come up
    // from the 16 commands.
    EXPECT_GE(dialogos.size(), 10) << dialogos.join(QLatin1Char('|')).toStdString();
    QStringList falhas;
    for (auto it = semNome.cbegin(); it != semNome.cend(); ++it)
        falhas << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    // Comparing lists rather than a count makes a failure print each window with its unnamed
    // controls.
    EXPECT_EQ(falhas, QStringList());
}

}  // namespace
}  // namespace vela::test
