#pragma once
// A main window over a private home folder, with message boxes, file dialogs and the
// selection dialog answered by the test.
#include "app/MainView.h"
#include "QStringPrinter.h"
#include "common/TestSupport.h"
#include "framework/ui/ZNWindows.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {

inline const QString kRegistro = QStringLiteral("000019");
inline const QString kCNPJ = QStringLiteral("11222333000181");

class MainViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window and runs its first activation with these arguments.
    void Ativar(const QStringList &arguments = {});
    // Registers the operator kRegistro for a quarter reporting only the given contract
    // types (1 to 3), in the open data file.
    static void Registrar(const QString &trimestre, const QList<int> &contratacoes = {1});
    // The selection dialog chooses this registration (empty: the dialog is cancelled).
    void Escolher(const QString &operadora, const QString &trimestre);
    // Registers the quarter (individual plans only) and chooses it with the selection command.
    void SelecionarRegistro(const QString &trimestre);
    // Texts of the recorded message boxes.
    static QStringList Mensagens();
    bool Habilitado(const char *action) const;

    TempHome home;
    TZNDialogSeamScope seam;
    std::unique_ptr<TMainView> window;
    int selecoes = 0;
    QString escolhaOperadora;
    QString escolhaTrimestre;
};

}  // namespace vela::test
