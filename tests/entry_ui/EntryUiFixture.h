#pragma once
// A main window over a private home folder with one registration open, message boxes and
// modal screens answered by the test.
#include "app_ui/QStringPrinter.h"
#include "common_ui/JanelaRegistrada.h"

namespace vela::test {

class EntryUiTest : public JanelaRegistradaTest {
protected:
    EntryUiTest() : JanelaRegistradaTest({.tamanho = QSize(1200, 760), .abrirNoSetUp = false}) {}

    // Creates the main window, registers the operator with this profile, opens it and shows
    // the window.
    void Abrir(const TPerfilRegistro &perfil = {});
    // Selects a navigation node (its screen is docked) and returns the docked screen.
    QWidget *No(const QString &text);
    // A figure of one item row of the open quarter (column of assistencial), null as -1.
    static qint64 TotalItem(const QString &item, const char *column, int tipo = 1, int segmentacao = 1);
    // Number of movement rows of the open quarter.
    static int LinhasMovimento();
};

}  // namespace vela::test
