#pragma once
// The main window over a data file with one registration and some movement, message boxes
// and dialogs answered by the test, and helpers for the report preview.
#include "common/TotalsFixture.h"

#include "app/MainView.h"
#include "app_ui/QStringPrinter.h"
#include "framework/ui/ZNWindows.h"
#include "reports/ui/ZNfrmFastReport.h"

#include <QFileDialog>
#include <functional>
#include <memory>

namespace vela::test {

class ReportScreensTest : public TotalsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window opened on the data file, with the registration open.
    void AbrirJanela();
    // Triggers a command of the main window; `handler` answers every modal dialog.
    void Comando(const char *action, TZNDialogSeam::DialogHandler handler);
    static QStringList Mensagens();

    QString arquivo;
    std::unique_ptr<TMainView> window;
    std::unique_ptr<TZNDialogSeamScope> seam;
};

// Processes events until the preview has laid out every page (or 60 s passed).
bool AguardarPronto(TZNfrmFastReport &preview);
// What a preview showed once ready: title, page count and every page's lines.
struct TPreviewVisto {
    QString titulo;
    int paginas = 0;
    QStringList linhas;
    QString status;
};
TPreviewVisto Ver(TZNfrmFastReport &preview, const QString &screenName = QString());
// Answers a save dialog with this name and file type description ("PDF", "Word"...).
void Responder(QFileDialog &dialog, const QString &name, const QString &description);

}  // namespace vela::test
