/*
 * Answers the main window's selection command from two strings the test sets beforehand.
 * SelecionarRegistro registers the quarter, stores the choice and then triggers the command, whose
 * handler reads the strings only at that moment, so a choice must precede the trigger.
 */
#include "MainViewFixture.h"

#include "db/Sessao.h"

#include <QAction>

namespace vela::test {

void MainViewTest::SetUp()
{
    JanelaRegistradaTest::SetUp();
    TMainView::SetSelecaoHandler([this](QWidget *) {
        ++selecoes;
        TResultadoSelecao result;
        // Leaves before Selecionar, so a cancelled choice is counted in selecoes but does not
        // touch the session.
        if (escolhaOperadora.isEmpty())
            return result;
        TSessao::Instance().Selecionar({escolhaOperadora, escolhaTrimestre});
        result.ok = true;
        return result;
    });
}

void MainViewTest::Registrar(const QString &trimestre, const QList<int> &contratacoes)
{
    TOperadoraDeTeste operadora(kRegistro, trimestre);
    operadora.segmentacoes.clear();
    for (int tipo : contratacoes)
        operadora.segmentacoes[tipo] = QStringLiteral("SNNN");
    RegistrarOperadora(operadora);
}

void MainViewTest::Escolher(const QString &operadora, const QString &trimestre)
{
    escolhaOperadora = operadora;
    escolhaTrimestre = trimestre;
}

void MainViewTest::SelecionarRegistro(const QString &trimestre)
{
    Registrar(trimestre);
    Escolher(kRegistro, trimestre);
    window->Action(QStringLiteral("acSelecionarPeriodo"))->trigger();
}

bool MainViewTest::Habilitado(const char *action) const
{
    return window->Action(QString::fromLatin1(action))->isEnabled();
}

}  // namespace vela::test
