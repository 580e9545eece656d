// Cancelling the run in the middle of the transfer leaves the stored movement as it was,
// and bad files end with their message without touching it.
#include "ImportUiFixture.h"
#include "app_ui/QStringPrinter.h"
#include "db/Sessao.h"
#include "framework_ui/ScreenShot.h"

#include "framework/Errors.h"
#include "framework/ui/ZNFrmProgress.h"
#include "import/ImportacaoExecucao.h"
#include "import/ui/ImportaMovimentoErroView.h"
#include "import/ui/ImportaMovimentoView.h"
#include "import/ui/TarefaSegundoPlano.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace vela::test {
namespace {

// Many lines over a few keys (they add up), beneficiaries 0 so that every line agrees.
QByteArray ArquivoGrande(const QString &uf, int linhas)
{
    // Line i takes its item from i % 2, its year from (i / 2) % 13 and its quarter from (i / 26) %
    // 4, which gives 2 * 13 * 4 = 104 different keys before they repeat. For i = 27 that is
    // angiologia in 200202.
    QByteArray bytes;
    // An estimate that avoids regrowing the array: the longest line, with a two-letter `uf`, takes
    // 41 bytes including its CRLF.
    bytes.reserve(linhas * 48);
    const char *itens[] = {"consultasMedicasAmb", "angiologia"};
    for (int i = 0; i < linhas; ++i) {
        const int ano = 2002 + (i / 2) % 13;
        const int trimestre = 1 + (i / 26) % 4;
        // The fixed '0' pads the quarter to two digits, which works because it stays between 1 and
        // 4.
        bytes += "1;1;" + QByteArray(itens[i % 2]) + ';' + uf.toLatin1() + ';' + QByteArray::number(ano) + '0' +
                 QByteArray::number(trimestre) + ";1;0;0\r\n";
    }
    return bytes;
}

TEST_F(ImportUiTest, CancelDuringTheTransferLeavesTheMovementAsItWas)
{
    // A movement already stored.
    TPedidoImportacao pedido;
    pedido.arquivo = Arquivo(QStringLiteral("anterior.csv"),
                             QStringLiteral("1;1;angiologia;%1;201402;7;0;0\r\n").arg(UF()).toUtf8());
    TImportacaoExecucao anterior(TSessao::Instance().Chave(), pedido);
    // Runs the import directly, without the wizard, so the wizard's run below starts from a known
    // movement. The error text is read only if the assertion fails.
    ASSERT_EQ(anterior.Executar(), TResultadoImportacao::Concluida)
        << TImportacaoExecucao::Revisao().front().Erro.toStdString();
    const auto antes = Retrato();
    // With nothing stored, the comparison at the end could not show that existing rows survive the
    // cancel.
    ASSERT_FALSE(antes.empty());

    // The file is large so that the run lasts long enough to be caught at work; with a few lines
    // it could end before the cancel.
    const QString arquivo = Arquivo(QStringLiteral("grande.csv"), ArquivoGrande(UF(), 20000));
    int etapaDoCancelamento = -1;
    bool painelEmbutido = false;
    Importar([&](TImportaMovimentoView &wizard) {
        ASSERT_EQ(Selecionar(wizard, false, arquivo), TImportaMovimentoView::kConcluir);
        bool terminou = false;
        // Concluir cannot be used here because it returns when the run is over, while this test
        // has to act during it. The connection is made before the click for the same reason as
        // there.
        QObject::connect(&wizard, &TImportaMovimentoView::ExecucaoTerminada, &wizard, [&terminou] { terminou = true; });
        wizard.button(QWizard::FinishButton)->click();
        ASSERT_TRUE(wizard.Progresso());
        // The panel must be visible as a child inside the wizard, not as a window of its own.
        painelEmbutido = !wizard.Progresso()->isWindow() && wizard.Progresso()->isVisible();
        EXPECT_FALSE(wizard.button(QWizard::FinishButton)->isEnabled());
        // With the wizard's own cancel button disabled, the run is cancelled through the button of
        // the progress panel.
        EXPECT_FALSE(wizard.button(QWizard::CancelButton)->isEnabled());
        // The window answers while the run goes: wait for the transfer stage, then cancel.
        // The stage is the one seen here: the run goes on meanwhile and its next notice may be
        // its recalculation's own, which starts counting again.
        ASSERT_TRUE(Esperar([&] {
            etapaDoCancelamento = wizard.Tarefa().Observador().Ultimo().GlobalPosition;
            // Also leaves the wait when the run has ended, so that a run that was too quick fails
            // at once in the next assertion instead of using up the timeout.
            return terminou || etapaDoCancelamento >= 2;
        }));
        ASSERT_FALSE(terminou) << "the run ended before the transfer could be cancelled";
        SaveScreen(&wizard, QStringLiteral("TImportaMovimentoView_Progresso"));
        bool canceladaAoAvisar = false;
        // Set before the click, which brings up the question. The question gets Yes; the message
        // that follows is used to look at the observer, which must already be marked as cancelled
        // by then.
        TZNDialogSeam::SetMessageHandler([&](const TMessageRecord &mensagem) {
            if (mensagem.kind == TMessageKind::Question)
                return QMessageBox::Yes;
            canceladaAoAvisar = wizard.Tarefa().Observador().Cancelado();
            return QMessageBox::Ok;
        });
        wizard.Progresso()->ButtonCancelar()->click();
        // The handler refers to a local of this lambda, so it is removed as soon as the click
        // returns.
        TZNDialogSeam::SetMessageHandler({});
        EXPECT_TRUE(canceladaAoAvisar) << "\"Sim\" did not cancel before the message";
        // The cancel is a request to the run; the buttons and the panel are checked once the run
        // has announced its end.
        ASSERT_TRUE(Esperar([&] { return terminou; }));
        EXPECT_TRUE(wizard.isVisible()) << "a cancelled run leaves the wizard open";
        EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
        EXPECT_EQ(wizard.Progresso(), nullptr);
    });
    EXPECT_TRUE(painelEmbutido);
    // Normally during the transfer; on a loaded machine the run may be in its recalculation by
    // the time the window looks, and a cancel there undoes the import just the same.
    EXPECT_GE(etapaDoCancelamento, 2) << "cancelled before the transfer";
    EXPECT_EQ(Mensagens(), QStringList({QStringLiteral("Deseja cancelar o processo ?"),
                                        QStringLiteral("Processo cancelado pelo usuário.")}));
    EXPECT_EQ(Retrato(), antes);
}

TEST_F(ImportUiTest, TheRunHoldsWhileTheCancelQuestionIsOpenAndGoesOnAfterNao)
{
    const QString arquivo = Arquivo(QStringLiteral("grande.csv"), ArquivoGrande(UF(), 20000));
    // Starts at -1 so that a question that never came cannot pass for the expected 0 notices.
    qint64 avisosComAPergunta = -1;
    TSubjectInfo antes, depois;
    // Starts as the opposite of the expected outcome, so the test passes only if the signal
    // delivers Concluida.
    TResultadoImportacao fim = TResultadoImportacao::Cancelada;
    Importar([&](TImportaMovimentoView &wizard) {
        ASSERT_EQ(Selecionar(wizard, false, arquivo), TImportaMovimentoView::kConcluir);
        bool terminou = false;
        QObject::connect(&wizard, &TImportaMovimentoView::ExecucaoTerminada, &wizard,
                         [&](TResultadoImportacao resultado) {
                             terminou = true;
                             fim = resultado;
                         });
        wizard.button(QWizard::FinishButton)->click();
        // More than 50 notices show that the run is well under way before the question is asked.
        ASSERT_TRUE(Esperar([&] { return terminou || wizard.Tarefa().Observador().Notificacoes() > 50; }));
        ASSERT_FALSE(terminou) << "the run ended before the question could be asked";
        TZNDialogSeam::SetMessageHandler([&](const TMessageRecord &mensagem) {
            if (mensagem.kind != TMessageKind::Question)
                return QMessageBox::Ok;
            // The question stays open a while, the window going on with its events.
            QTest::qWait(50);
            // Counted after the first short wait, so that notices already on their way when the
            // question came up are left out. During the 400 ms that follow, the count and the
            // position must stand still.
            const qint64 inicio = wizard.Tarefa().Observador().Notificacoes();
            antes = wizard.Tarefa().Observador().Ultimo();
            QTest::qWait(400);
            avisosComAPergunta = wizard.Tarefa().Observador().Notificacoes() - inicio;
            depois = wizard.Tarefa().Observador().Ultimo();
            return QMessageBox::No;
        });
        // The click returns after the question has been answered, so both snapshots are filled in
        // by the time the wait below begins.
        wizard.Progresso()->ButtonCancelar()->click();
        TZNDialogSeam::SetMessageHandler({});
        EXPECT_TRUE(Esperar([&] { return terminou; }));
    });
    EXPECT_EQ(avisosComAPergunta, 0) << "the run went on under the question";
    EXPECT_EQ(antes.GlobalPosition, depois.GlobalPosition);
    EXPECT_EQ(antes.Position, depois.Position);
    EXPECT_EQ(fim, TResultadoImportacao::Concluida) << "\"Não\" did not let the run finish";
    // The wizard accepts itself after a successful run; Importar read this result right after the
    // steps.
    EXPECT_EQ(resultado, int(QDialog::Accepted));
}

TEST_F(ImportUiTest, BadFilesEndWithTheirMessageAndKeepTheMovement)
{
    TPedidoImportacao pedido;
    pedido.arquivo = Arquivo(QStringLiteral("anterior.csv"),
                             QStringLiteral("1;1;angiologia;%1;201402;7;0;0\r\n").arg(UF()).toUtf8());
    TImportacaoExecucao anterior(TSessao::Instance().Chave(), pedido);
    ASSERT_EQ(anterior.Executar(), TResultadoImportacao::Concluida);
    const auto antes = Retrato();
    // A folder with the name of a csv file: it exists, so the file page lets it through, and the
    // failure comes when the run tries to open it.
    const QString pasta = home.Path(QStringLiteral("uma_pasta.csv"));
    QDir().mkpath(pasta);
    // As 37 is odd, each block of 256 bytes holds every byte value once, and i / 256 shifts the
    // sequence by one from block to block. The content thus includes zeros, line breaks and
    // invalid UTF-8, and is the same on each run.
    QByteArray binario;
    for (int i = 0; i < 4096; ++i)
        binario.append(static_cast<char>((i * 37 + i / 256) % 256));

    struct Caso {
        const char *nome;
        QByteArray bytes;  // written unless `caminho` is given
        QString caminho;
        QString titulo;    // of the message box; empty: the error view opens
        QString mensagem;  // start of the message
    };
    const QString linha = QStringLiteral("1;1;consultasMedicasAmb;%1;201401;10;5").arg(UF());
    const Caso casos[] = {
        {"vazio", "", {}, QStringLiteral("Atenção"), QStringLiteral("O arquivo não contém nenhuma linha de movimento")},
        {"binário", binario, {}, QStringLiteral("Erro"), QStringLiteral("Erro na Linha: 1")},
        {"cortado no meio de um caractere",
         (linha + QStringLiteral(";0\n") + linha).toUtf8() + ";\xC3",
         {},
         QStringLiteral("Erro"),
         QStringLiteral("Erro na Linha: 2")},
        {"sete colunas",
         (linha + QStringLiteral("\n")).toUtf8(),
         {},
         QStringLiteral("Erro"),
         QStringLiteral("Erro na Linha: 1\r\nConteúdo:") + linha},
        {"doze colunas", (linha + QStringLiteral(";0;1;2;3;4\n")).toUtf8(), {}, QString(), QString()},
        {"pasta no lugar do arquivo",
         {},
         pasta,
         QStringLiteral("Não foi possível abrir o arquivo"),
         QStringLiteral("Não foi possível abrir o arquivo. Verifique se ele não está aberto.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Titles and messages pile up in the seam; without this, the comparison with a single
        // title would fail from the second message on.
        TZNDialogSeam::ClearRecords();
        // The same name is written again for each case; Arquivo truncates, so nothing of a longer
        // earlier file remains.
        const QString arquivo = caso.caminho.isEmpty() ? Arquivo(QStringLiteral("ruim.csv"), caso.bytes) : caso.caminho;
        int errosNaRevisao = -1;
        // Set anew in each round because it refers to a counter that lives for one round. The view
        // is only asked for its count and never shown.
        outros = [&](QDialog &dialog) {
            errosNaRevisao = dynamic_cast<TImportaMovimentoErroView &>(dialog).Erros();
            return int(QDialog::Rejected);
        };
        Importar([&](TImportaMovimentoView &wizard) {
            ASSERT_EQ(Selecionar(wizard, false, arquivo), TImportaMovimentoView::kConcluir);
            // A run that fails also announces its end, so true is expected for each of the bad
            // files.
            ASSERT_TRUE(Concluir(wizard));
            EXPECT_TRUE(wizard.isVisible());
            EXPECT_TRUE(wizard.button(QWizard::BackButton)->isEnabled());
        });
        if (caso.titulo.isEmpty()) {
            // The line with too many columns is refused in the error view as one error, while the
            // one with too few ends in a message box.
            EXPECT_EQ(errosNaRevisao, 1);
            EXPECT_TRUE(Mensagens().isEmpty());
        } else {
            // Checked before constFirst, which needs a list that is not empty.
            ASSERT_EQ(Titulos(), QStringList{caso.titulo});
            EXPECT_TRUE(Mensagens().constFirst().startsWith(caso.mensagem)) << Mensagens().constFirst().toStdString();
        }
        // Compared after each case, so that a change to the movement is reported under the file
        // that caused it.
        EXPECT_EQ(Retrato(), antes);
    }
}

}  // namespace
}  // namespace vela::test
