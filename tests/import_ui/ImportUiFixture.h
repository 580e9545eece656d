#pragma once
// The main window with an operator and quarter open, ready for imports through the
// "Importar Movimento..." command; the wizard and its windows are driven by the test through
// the dialog seam.
#include "common_ui/JanelaRegistrada.h"

#include <QStringList>
#include <functional>
#include <map>

namespace vela {
class TImportaMovimentoView;
}

namespace vela::test {

class ImportUiTest : public JanelaRegistradaTest {
protected:
    void TearDown() override;

    // Writes a file in the home folder and returns its path.
    QString Arquivo(const QString &nome, const QByteArray &bytes) const;
    // Runs "Importar Movimento..."; `passos` drive the wizard (it runs inside the modal run);
    // the wizard's result goes to `resultado`.
    using Roteiro = std::function<void(TImportaMovimentoView &wizard)>;
    void Importar(const Roteiro &passos);
    // Other windows the wizard opens go here (the converter, the error view, previews).
    std::function<int(QDialog &dialog)> outros;
    // On the file page: kind, path, Next. Returns the page reached.
    static int Selecionar(TImportaMovimentoView &wizard, bool xml, const QString &caminho);
    // "&Concluir" and waits for the run to end.
    static bool Concluir(TImportaMovimentoView &wizard, int timeoutMs = 180000);
    static bool Esperar(const std::function<bool()> &condicao, int timeoutMs = 180000)
    {
        return JanelaRegistradaTest::Esperar(condicao, timeoutMs);
    }

    // Every movement and item row of the data file, as text.
    static std::map<QString, QString> Retrato();

    int resultado = -1;
};

}  // namespace vela::test
