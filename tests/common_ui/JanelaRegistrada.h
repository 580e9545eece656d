#pragma once
// For the tests of screens opened from the main window's commands: the main window over a
// private home folder with one registration open (operator 000019, quarter 2014/04,
// individual plans, ambulatorial), and every modal window handed to the test's script.
// Header only, in the screens' test library.
#include "app/MainView.h"
#include "app/Startup.h"
#include "common/TestSupport.h"
#include "common_ui/AbrirRegistro.h"
#include "common_ui/MensagensGravadas.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ui/ZNWindows.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {

inline const QString kRegistroJanela = QStringLiteral("000019");
inline const QString kTrimestreJanela = QStringLiteral("201404");

// A control of a screen by its object name (the names of its Designer form).
template <class T> T *Controle(QWidget &form, const char *name)
{
    T *child = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

// A list of texts written as literals in a test.
inline QStringList Textos(std::initializer_list<const char *> items)
{
    QStringList texts;
    for (const char *item : items)
        texts << QString::fromUtf8(item);
    return texts;
}

class JanelaRegistradaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSessao::Instance().Fechar();
        RegisterViews();
        TMainView::SetSelecaoHandler([](QWidget *) {
            TResultadoSelecao result;
            TSessao::Instance().Selecionar({kRegistroJanela, kTrimestreJanela});
            result.ok = true;
            return result;
        });
        window = std::make_unique<TMainView>();
        window->resize(1100, 700);
        window->FormActivate();
        ASSERT_TRUE(window->BancoAberto());
        Registrar();
        ASSERT_TRUE(AbrirRegistro(*window, kRegistroJanela, kTrimestreJanela));
        // Every modal window goes to the script; what it does not handle is cancelled.
        TZNDialogSeam::SetDialogHandler([this](QDialog &dialog) {
            dialogos << dialog.objectName();
            return roteiro ? roteiro(dialog) : int(QDialog::Rejected);
        });
        TZNDialogSeam::ClearRecords();
    }

    void TearDown() override
    {
        TZNDialogSeam::SetDialogHandler({});
        roteiro = {};
        window.reset();
        TMainView::SetSelecaoHandler({});
        if (TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection())
            connection->Disconnect();
    }

    void Comando(const char *action) { window->Action(QString::fromLatin1(action))->trigger(); }

    static void Registrar() { RegistrarOperadora(TOperadoraDeTeste(kRegistroJanela, kTrimestreJanela)); }

    static QStringList Mensagens() { return MensagensGravadas(); }
    static QStringList Titulos() { return TitulosGravados(); }
    static bool Esperar(const std::function<bool()> &condicao, int timeoutMs = 60000)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!condicao()) {
            if (relogio.elapsed() > timeoutMs)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    TempHome home;
    TZNDialogSeamScope seam;
    std::unique_ptr<TMainView> window;
    // Runs each modal window (inside its modal run); returns its result.
    std::function<int(QDialog &dialog)> roteiro;
    QStringList dialogos;
};

}  // namespace vela::test
