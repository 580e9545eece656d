#pragma once
// The main window with an operator and quarter open, ready for imports through the
// "Importar Movimento..." command; the wizard and its windows are driven by the test through
// the dialog seam.
#include "app/MainView.h"
#include "common/TestSupport.h"
#include "framework/ui/ZNWindows.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace vela {
class TImportaMovimentoView;
}

namespace vela::test {

// A control of a screen by its object name (the names of its Designer form).
template <class T> T *Filho(QWidget &form, const char *name)
{
    T *child = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

inline const QString kRegistro = QStringLiteral("000019");
inline const QString kTrimestre = QStringLiteral("201404");

class ImportUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The UF the registration takes (NC for a national aggregate).
    QString UF() const { return FUF; }
    // Writes a file in the home folder and returns its path.
    QString Arquivo(const QString &nome, const QByteArray &bytes) const;
    // Runs "Importar Movimento..."; `roteiro` drives the wizard (it runs inside the modal run);
    // the wizard's result goes to `resultado`.
    using Roteiro = std::function<void(TImportaMovimentoView &wizard)>;
    void Importar(const Roteiro &roteiro);
    // Other windows the wizard opens go here (the converter, the error view, previews).
    std::function<int(QDialog &dialog)> outros;
    // On the file page: kind, path, Next. Returns the page reached.
    static int Selecionar(TImportaMovimentoView &wizard, bool xml, const QString &caminho);
    // "&Concluir" and waits for the run to end.
    static bool Concluir(TImportaMovimentoView &wizard, int timeoutMs = 180000);
    static bool Esperar(const std::function<bool()> &condicao, int timeoutMs = 180000);

    // Every movement and item row of the data file, as text.
    static std::map<QString, QString> Retrato();
    static QStringList Mensagens();
    static QStringList Titulos();

    TempHome home;
    TZNDialogSeamScope seam;
    std::unique_ptr<TMainView> window;
    int resultado = -1;

private:
    QString FUF;
};

}  // namespace vela::test
