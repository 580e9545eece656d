/*
 * Builds a main window for each test and answers the dialogs it raises. SetUp installs the
 * selection and dialog handlers, Ativar creates the window, and registrations are opened through
 * the window's own command with a selection handler in place. Dialogs passed on by the seam reach
 * Atender, which looks for an answer by object name, by class name, in roteiro and at last in the
 * set-up's default.
 */
#include "common_ui/JanelaRegistrada.h"

#include "common_ui/MensagensGravadas.h"

#include "app/Startup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ui/ZNViewRouter.h"
#include "operators/RegrasOperadora.h"

#include <QAction>
#include <QDate>
#include <QElapsedTimer>
#include <QTest>

namespace vela::test {

void JanelaRegistradaTest::SetUp()
{
    // The session is one object for the whole process, so a registration left open by an earlier
    // test has to go first.
    TSessao::Instance().Fechar();
    if (FMontagem.registrarTelas)
        RegisterViews();
    // A new data file remembers no registration: the start-up's choice is cancelled.
    TMainView::SetSelecaoHandler([](QWidget *) { return TResultadoSelecao{}; });
    TZNDialogSeam::SetDialogHandler([this](QDialog &dialog) { return Atender(dialog); });
    if (FMontagem.abrirNoSetUp) {
        Ativar();
        AbrirRegistro(TOperadoraDeTeste(kRegistro, kTrimestre));
    }
}

// Handlers are dropped before the window because they may refer to locals of the test body, which
// no longer exist, and closing the window could still raise a dialog. The connection is closed
// after the window and before the members, among them the temporary home folder, are destroyed.
void JanelaRegistradaTest::TearDown()
{
    TZNDialogSeam::SetDialogHandler({});
    roteiro = {};
    FHandlers.clear();
    window.reset();
    TMainView::SetSelecaoHandler({});
    if (TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection())
        connection->Disconnect();
}

void JanelaRegistradaTest::Ativar(const QStringList &argumentos)
{
    window = std::make_unique<TMainView>();
    window->SetArguments(argumentos);
    window->resize(FMontagem.tamanho);
    window->FormActivate();
}

void JanelaRegistradaTest::AbrirRegistro(const TOperadoraDeTeste &operadora)
{
    // Ativar must have run and opened the data file, since the registration is written to it.
    ASSERT_TRUE(window && window->BancoAberto());
    RegistrarOperadora(operadora);
    AbrirTrimestre(operadora.trimestre, operadora.registro);
}

void JanelaRegistradaTest::AbrirTrimestre(const QString &trimestre, const QString &registro)
{
    TMainView::SetSelecaoHandler([registro, trimestre](QWidget *) {
        TSessao::Instance().Selecionar({registro, trimestre});
        return TResultadoSelecao{true, false};
    });
    Comando("acSelecionarPeriodo");
    // On failure the function returns here and the recorded messages and dialog names are kept.
    ASSERT_TRUE(window->TrimestreAberto()) << registro.toStdString() << " " << trimestre.toStdString();
    TZNDialogSeam::ClearRecords();
    dialogos.clear();
}

TOperadoraDeTeste JanelaRegistradaTest::Operadora(const TPerfilRegistro &perfil)
{
    TOperadoraDeTeste operadora(kRegistro, kTrimestre, QDate(2015, 1, 10));
    // Above 99,999 beneficiaries an operator enters its movement per UF.
    operadora.beneficiarios = perfil.porUF ? 150000 : 1000;
    operadora.apontamento = perfil.porUF ? RegrasOperadora::kPorUF : RegrasOperadora::kAgregadaNacional;
    // Removes the default entry for contract type 1, so only the profile's types are offered.
    operadora.segmentacoes.clear();
    for (auto it = perfil.segmentacoes.cbegin(); it != perfil.segmentacoes.cend(); ++it)
        operadora.segmentacoes[it.key()] = it.value();
    return operadora;
}

// Decides by the entry mode stored in the data file, not by the profile. Only the first letter
// counts: a mode starting with A gives NC, and anything else, even empty text, gives SP.
QString JanelaRegistradaTest::UF()
{
    const QString apontamento =
        ZNData::Scalar(QStringLiteral("select tipo_apontamento from operadora where id_operadora = :po"),
                       {{QStringLiteral("po"), kRegistro}})
            .toString();
    return apontamento.startsWith(QLatin1Char('A'), Qt::CaseInsensitive) ? QStringLiteral("NC") : QStringLiteral("SP");
}

void JanelaRegistradaTest::Comando(const char *action) { window->Action(QString::fromLatin1(action))->trigger(); }

// The name is noted before the answer runs, so a dialog opened from within a handler is listed
// after the one that led to it.
int JanelaRegistradaTest::Atender(QDialog &dialog)
{
    dialogos << dialog.objectName();
    // A copy runs: a handler or the script may replace itself.
    Handler atende = FHandlers.value(dialog.objectName());
    if (!atende)
        atende = FHandlers.value(TZNViewRouter::ClassNameOf(dialog.metaObject()->className()));
    if (!atende)
        atende = roteiro;
    if (atende)
        return atende(dialog);
    return FMontagem.aguardarSemResposta ? Aguardar(dialog) : int(QDialog::Rejected);
}

// The result starts at -1 so that a window merely hidden, without accept or reject, differs from
// Rejected (0) and Accepted (1). After 120 seconds the test is marked as failed and the current
// result is still returned.
int JanelaRegistradaTest::Aguardar(QDialog &dialog)
{
    dialog.setResult(-1);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 120000))
        << dialog.objectName().toStdString();
    return dialog.result();
}

QStringList JanelaRegistradaTest::Mensagens() { return MensagensGravadas(); }

QStringList JanelaRegistradaTest::Titulos() { return TitulosGravados(); }

// The condition is tested before any waiting and again before each look at the clock. qWait runs
// the event loop, which lets the condition change. A timeout only returns false, so the caller has
// to check it.
bool JanelaRegistradaTest::Esperar(const std::function<bool()> &condicao, int timeoutMs)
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

}  // namespace vela::test
