#pragma once
// For the tests of screens opened from the main window: the main window over a private home
// folder, a registration opened with the command "Selecionar Operadora e Trimestre..." as the
// user does, and every modal window answered by the test. What differs between the screens'
// tests (the window's size, whether SetUp opens the registration, what becomes of a window
// nobody answers) is the fixture's TMontagemJanela.
#include "app/MainView.h"
#include "common/TestSupport.h"
#include "db/Sessao.h"
#include "framework/ui/ZNWindows.h"

#include <QDialog>
#include <QMap>
#include <QSize>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {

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

// How a test's main window is set up.
struct TMontagemJanela {
    QSize tamanho{1100, 700};
    // SetUp registers kRegistro for kTrimestre (individual plans, ambulatorial) and opens it;
    // otherwise the test calls Ativar and opens what it needs.
    bool abrirNoSetUp = true;
    // SetUp makes the screens known to the router by name, as the program does at start.
    bool registrarTelas = true;
    // A modal window that neither a handler nor the script answers is shown and waited for
    // until it closes itself (the run windows do); otherwise it is cancelled at once.
    bool aguardarSemResposta = false;
};

// How a registration reports: the segmentation flags of each contract type it offers
// ("SNNN": Ambulatorial only) and the entry mode.
struct TPerfilRegistro {
    QMap<int, QString> segmentacoes{{1, QStringLiteral("SNNN")}};
    bool porUF = true;
};

class JanelaRegistradaTest : public ::testing::Test {
public:
    // The registration the screens' tests work on. Members, not namespace constants: other
    // fixtures linked into the same programs name another quarter kTrimestre.
    static inline const QString kRegistro = QStringLiteral("000019");
    static inline const QString kTrimestre = QStringLiteral("201404");

protected:
    using Handler = std::function<int(QDialog &dialog)>;

    explicit JanelaRegistradaTest(const TMontagemJanela &montagem = {}) : FMontagem(montagem) {}

    void SetUp() override;
    void TearDown() override;

    // Creates the main window and runs its first activation with these arguments (it opens the
    // home folder's data file, or creates it).
    void Ativar(const QStringList &argumentos = {});
    // Registers this operator and quarter in the open data file and opens it.
    void AbrirRegistro(const TOperadoraDeTeste &operadora);
    // Opens a registered quarter through the selection command. The seam's records and
    // `dialogos` start empty afterwards.
    void AbrirTrimestre(const QString &trimestre, const QString &registro = kRegistro);
    // kRegistro in kTrimestre with this profile, registered on 10/01/2015.
    static TOperadoraDeTeste Operadora(const TPerfilRegistro &perfil);
    // The UF kRegistro's movement takes (NC for a national aggregate).
    static QString UF();

    void Comando(const char *action);
    // Answers the modal windows of this object name (or class name) before the script.
    void Responder(const QString &nome, Handler handler) { FHandlers[nome] = std::move(handler); }
    // Shows a dialog and waits until it closes by itself; its result.
    static int Aguardar(QDialog &dialog);
    static QStringList Mensagens();
    static QStringList Titulos();
    static bool Esperar(const std::function<bool()> &condicao, int timeoutMs = 60000);

    TempHome home;
    TZNDialogSeamScope seam;
    std::unique_ptr<TMainView> window;
    // Runs each modal window no handler answers (inside its modal run); returns its result.
    Handler roteiro;
    // Object names of the modal windows run since the registration opened.
    QStringList dialogos;

private:
    int Atender(QDialog &dialog);

    TMontagemJanela FMontagem;
    QMap<QString, Handler> FHandlers;
};

}  // namespace vela::test
