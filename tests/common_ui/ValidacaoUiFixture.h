#pragma once
// A main window over a private home folder with one registration open and its movement
// imported; message boxes and modal windows answered by the test. Windows without a handler
// of their own are shown and waited for until they close (the run windows close themselves).
#include "common_ui/JanelaRegistrada.h"

#include <QList>
#include <QStringList>

namespace vela::test {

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

class ValidacaoUiTest : public JanelaRegistradaTest {
protected:
    ValidacaoUiTest()
        : JanelaRegistradaTest({.tamanho = QSize(1200, 760), .abrirNoSetUp = false, .aguardarSemResposta = true})
    {
    }

    // Main window, registration (contract types with Ambulatorial only) open, movement imported.
    void Abrir(const QStringList &movimento, const QList<int> &contratacoes = {1});
};

}  // namespace vela::test
