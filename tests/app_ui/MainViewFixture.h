#pragma once
// A main window over a private home folder, with message boxes, file dialogs and the
// selection dialog answered by the test. The window starts as the program's does: nothing
// opened for the test and the screens not known by name until a test registers them.
#include "QStringPrinter.h"
#include "common_ui/JanelaRegistrada.h"

#include <QStringList>

namespace vela::test {

inline const QString kCNPJ = QStringLiteral("11222333000181");

class MainViewTest : public JanelaRegistradaTest {
protected:
    MainViewTest() : JanelaRegistradaTest({.abrirNoSetUp = false, .registrarTelas = false}) {}

    void SetUp() override;

    // Registers the operator kRegistro for a quarter reporting only the given contract
    // types (1 to 3), in the open data file.
    static void Registrar(const QString &trimestre, const QList<int> &contratacoes = {1});
    // The selection dialog chooses this registration (empty: the dialog is cancelled).
    void Escolher(const QString &operadora, const QString &trimestre);
    // Registers the quarter (individual plans only) and chooses it with the selection command.
    void SelecionarRegistro(const QString &trimestre);
    bool Habilitado(const char *action) const;

    int selecoes = 0;
    QString escolhaOperadora;
    QString escolhaTrimestre;
};

}  // namespace vela::test
