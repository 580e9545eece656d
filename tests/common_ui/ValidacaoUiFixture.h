#pragma once
// A main window over a private home folder with one registration open and its movement
// imported; message boxes and modal windows answered by the test. Windows without a handler
// of their own are shown and waited for until they close (the run windows close themselves).
#include "app/MainView.h"
#include "common/TestSupport.h"
#include "framework/ui/ZNWindows.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {

inline const QString kRegistroUi = QStringLiteral("000019");
inline const QString kTrimestreUi = QStringLiteral("201404");

// Ambulatorial only, in contract type 1 and 2: nothing entered for 2 gives a warning.
inline const QStringList kTresLinhas = {QStringLiteral("1;1;consultaMedProntSoc;SP;201401;10;4;1.234,56"),
                                        QStringLiteral("1;1;consultaMedProntSoc;RJ;201401;3;4;0,50"),
                                        QStringLiteral("1;1;cardiologia;SP;15/02/2014;2;0;0")};
// A quarter without findings.
inline const QStringList kTrimestreLimpo = {QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;100,00"),
                                            QStringLiteral("1;1;consultaMedProntSoc;SP;201401;3;5;30,00"),
                                            QStringLiteral("1;1;outrosAtendAmb;SP;201401;1;1;10,00"),
                                            QStringLiteral("1;1;exames;SP;201401;1;1;10,00"),
                                            QStringLiteral("1;1;terapias;SP;201401;1;1;10,00"),
                                            QStringLiteral("1;1;demaisDespMedHosp;SP;201401;0;0;10,00")};

class ValidacaoUiTest : public ::testing::Test {
protected:
    using Handler = std::function<int(QDialog &)>;

    void SetUp() override;
    void TearDown() override;

    // Main window, registration (contract types with Ambulatorial only) open, movement imported.
    void Abrir(const QStringList &movimento, const QList<int> &contratacoes = {1});
    // Answers the modal windows of this object name (or class name); the others are shown and
    // waited for.
    void Responder(const QString &className, Handler handler) { FHandlers[className] = std::move(handler); }
    // Shows a dialog and waits until it closes by itself; its result.
    static int Aguardar(QDialog &dialog);
    static QStringList Mensagens();
    static QStringList Titulos();

    TempHome home;
    TZNDialogSeamScope seam;
    std::unique_ptr<TMainView> window;

private:
    QMap<QString, Handler> FHandlers;
};

}  // namespace vela::test
