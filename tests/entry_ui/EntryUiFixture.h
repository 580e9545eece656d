#pragma once
// A main window over a private home folder with one registration open, message boxes and
// modal screens answered by the test.
#include "app/MainView.h"
#include "app_ui/QStringPrinter.h"
#include "common/TestSupport.h"
#include "framework/ui/ZNWindows.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {

inline const QString kRegistro = QStringLiteral("000019");
inline const QString kTrimestre = QStringLiteral("201404");

// How the registration reports: the segmentation flags of each contract type it offers
// ("SNNN": Ambulatorial only) and the entry mode.
struct TPerfilRegistro {
    QMap<int, QString> segmentacoes{{1, QStringLiteral("SNNN")}};
    bool porUF = true;
};

class EntryUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window, registers the operator with this profile and opens it.
    void Abrir(const TPerfilRegistro &perfil = {});
    // Selects a navigation node (its screen is docked) and returns the docked screen.
    QWidget *No(const QString &text);
    // Texts and captions of the recorded message boxes.
    static QStringList Mensagens();
    static QStringList Titulos();
    // A figure of one item row of the open quarter (column of assistencial), null as -1.
    static qint64 TotalItem(const QString &item, const char *column, int tipo = 1, int segmentacao = 1);
    // Number of movement rows of the open quarter.
    static int LinhasMovimento();

    TempHome home;
    TZNDialogSeamScope seam;
    std::unique_ptr<TMainView> window;
};

}  // namespace vela::test
