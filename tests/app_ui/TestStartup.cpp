// The second-instance question and the data-file commands.
#include "MainViewFixture.h"
#include "app/Startup.h"
#include "framework_ui/ScreenShot.h"

#include "framework/InstanceManager.h"
#include "framework/ui/ZNFrmAlertList.h"
#include "reports/ui/ZNfrmFastReport.h"
#include <QPushButton>
#include "framework/ZNApplication.h"
#include "db/Sessao.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace vela::test {
namespace {

// Checks what happens around the start of the program and the commands that create, copy and
// reopen data files. Instance and alert tests open their own TZNDialogSeamScope, while the
// data-file tests rely on MainViewTest and its temporary home. Answers and file names are given to
// the seam before the step that asks for them, and the recorded messages and dialogs are read
// afterwards. Where earlier steps have left messages behind, ClearRecords comes between set-up and
// measurement.
TEST(StartupTest, SecondInstanceAsksAndOnNoRaisesTheFirst)
{
    TZNDialogSeamScope seam;
    // The process number keeps the name unique, so a test run at the same time in another process
    // is not taken for the first instance.
    const QString name = QStringLiteral("veladesk-teste-%1").arg(QCoreApplication::applicationPid());
    TZNInstanceManager first(name);
    ASSERT_TRUE(VerificarInstancia(first));
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty()) << "the first instance asks nothing";
    // The spy has to listen before the second instance appears; a signal sent earlier would not be
    // counted.
    QSignalSpy raised(&first, &TZNInstanceManager::raiseRequested);

    TZNInstanceManager second(name);
    EXPECT_FALSE(VerificarInstancia(second)) << "No is the default answer";
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    const TMessageRecord &question = TZNDialogSeam::Messages().first();
    EXPECT_EQ(question.kind, TMessageKind::Question);
    EXPECT_EQ(question.caption, QStringLiteral("Já existe uma instância em execução"));
    EXPECT_EQ(question.text, QStringLiteral("Já existe uma instância do ") +
                                 TZNApplication::GetInstance().ProductName() +
                                 QStringLiteral(" em execução\r\n\r\nDeseja abrir outra?"));
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    // The request reaches the first instance through the event loop, which qWaitFor keeps running,
    // so the count may still be zero right after the refusal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised.count() > 0; }, 5000));

    TZNInstanceManager third(name);
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    // The first manager is still alive here, so it is the answer Yes alone that lets another
    // instance start.
    EXPECT_TRUE(VerificarInstancia(third));
}

TEST(StartupTest, SplashIsThePicturesSize)
{
    TSplashView splash;
    // The splash must show the picture unscaled, so its pixmap has to keep the size that Picture
    // reports.
    EXPECT_EQ(splash.pixmap().size(), TSplashView::Picture().size());
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    SaveScreen(&splash, QStringLiteral("TSplashView"));
}

TEST_F(MainViewTest, NewFileOverAnExistingOneAsksAndReplacesIt)
{
    Ativar();
    const QString path = home.Path(QStringLiteral("outro.sipd"));
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Four bytes that are no data file. Their size is the mark used below: still 4 after No, more
    // than 4 once a real data file has replaced them.
    junk.write("lixo");
    // Closing writes out the buffered bytes; the size read from disk below would otherwise not be
    // reliable.
    junk.close();
    TZNDialogSeam::ClearRecords();

    // No: nothing happens.
    TZNDialogSeam::SetNextFileName(path);
    window->Action(QStringLiteral("acNovo"))->trigger();
    // No answer was set for this question, and the unchanged file shows that it counted as No.
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().first().caption, QStringLiteral("Arquivo já existe"));
    EXPECT_EQ(TZNDialogSeam::Messages().first().text,
              QStringLiteral("O arquivo \"") + path + QStringLiteral("\" já existe. Substitui ?"));
    EXPECT_EQ(QFileInfo(path).size(), 4);
    EXPECT_EQ(TZNDialogSeam::FileDialogs().first().caption,
              QStringLiteral("Novo Banco de dados ") + TZNApplication::GetInstance().ProductName());

    // Yes: a fresh data file there, opened, offering the selection.
    TZNDialogSeam::SetNextFileName(path);
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    // Ativar has offered the selection before, so the counter restarts and the check below counts
    // the new file alone.
    selecoes = 0;
    window->Action(QStringLiteral("acNovo"))->trigger();
    EXPECT_GT(QFileInfo(path).size(), 4);
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(window->StatusPath(), path.toLower());
}

TEST_F(MainViewTest, SaveAsRefusesTheSameNameAndWorksInTheCopy)
{
    Ativar();
    TZNDialogSeam::ClearRecords();
    // The open file is vela.sipd, and this name differs in directory and letter case. It is
    // refused all the same: only the file name counts, without regard to case.
    TZNDialogSeam::SetNextFileName(home.Path(QStringLiteral("sub/VELA.sipd")));
    window->Action(QStringLiteral("acSalvarComo"))->trigger();
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().first().text,
              QStringLiteral("Não é possível salvar o banco de dados pois já existe um salvo com o mesmo nome"));
    EXPECT_EQ(TZNDialogSeam::FileDialogs().first().filter,
              TZNApplication::GetInstance().ProductName() + QStringLiteral(" (*.sipd);;Todos Arquivos (*.*)"));

    // Given without an extension; the command adds .sipd, so the file to look for is copia.sipd.
    TZNDialogSeam::SetNextFileName(home.Path(QStringLiteral("copia")));
    window->Action(QStringLiteral("acSalvarComo"))->trigger();
    const QString copy = home.Path(QStringLiteral("copia.sipd"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    // From here on the program works in the copy, not in the file it was saved from; the variable
    // keeps the path as given and the status bar lowers it.
    EXPECT_EQ(TZNApplication::GetInstance().GetVar(QStringLiteral("nome_banco_dados")).toString(), copy);
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_EQ(window->StatusPath(), copy.toLower());
}

TEST_F(MainViewTest, MissingLastFileShowsTheNoticeThenTheOpenDialog)
{
    Ativar();
    window->FecharArquivo();
    // The old window goes before the settings are changed, so the second Ativar stands for a new
    // start of the program.
    window.reset();
    const QString missing = home.Path(QStringLiteral("sumiu.sipd"));
    // The path goes into the session first, because SalvarINI then writes the session's path to
    // the settings that the next start reads.
    TSessao::Instance().DefinirBancoDados(missing);
    TKRMain().SalvarINI();
    TZNDialogSeam::ClearRecords();
    Ativar();
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().first().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(TZNDialogSeam::Messages().first().text,
              QStringLiteral("O último Banco de Dados utilizado do ") + TZNApplication::GetInstance().ProductName() +
                  QStringLiteral("\"") + missing +
                  QStringLiteral("\" não foi encontrado.\r\n\r\nO formulário para informar a localização será "
                                 "aberto automaticamente."));
    // No file name was prepared for this dialog, so it ends as if the user had cancelled it.
    ASSERT_EQ(TZNDialogSeam::FileDialogs().size(), 1);
    EXPECT_EQ(TZNDialogSeam::FileDialogs().first().caption, QStringLiteral("Abrir"));
    EXPECT_FALSE(window->Main().Conectado()) << "cancelling the dialog leaves no file open";
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

TEST(StartupTest, AlertDialogPrintsTheAlertListReportInAPreview)
{
    RegisterViews();
    TZNDialogSeamScope seam;
    TZNAlertList list;
    list.AddError(QStringLiteral("Um erro"));
    list.AddWarning(QStringLiteral("Um aviso"));
    QStringList lines;
    // The handler is entered twice, one call inside the other: clicking the print button of the
    // alert list opens the preview, which arrives here before the first call returns.
    TZNDialogSeam::SetDialogHandler([&lines](QDialog &dialog) {
        if (auto *alerts = dynamic_cast<TZNFrmAlertList *>(&dialog)) {
            alerts->Load();
            alerts->ButtonImprimir()->click();
        } else if (auto *preview = dynamic_cast<TZNfrmFastReport *>(&dialog)) {
            // The report becomes ready while events run, so the pages are read only once Pronto is
            // true, after at most 30 seconds.
            EXPECT_TRUE(QTest::qWaitFor([preview] { return preview->Pronto(); }, 30000));
            for (int page = 0; page < preview->PageCount(); ++page)
                lines << preview->Document().PageLines(page);
        }
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ZNWindows::AlertBox(list), QDialog::Rejected);
    EXPECT_EQ(TZNDialogSeam::Dialogs(),
              QStringList({QStringLiteral("TZNFrmAlertList"), QStringLiteral("TZNfrmFastReport")}));
    // filter matches part of a line, so the alert may stand among other columns; a size of 1 means
    // it was printed, and only once.
    EXPECT_EQ(lines.filter(QStringLiteral("Um erro")).size(), 1) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Um aviso")).size(), 1);
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
}

}  // namespace
}  // namespace vela::test
