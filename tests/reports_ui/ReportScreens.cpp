/*
 * Drives the main window and the report preview for the screen tests. SetUp writes a small data
 * file through the shared connection and selects its registration; AbrirJanela then opens that
 * file again through the window. Comando triggers window actions while a handler answers the
 * dialogs, and Ver waits for a preview before copying what it shows. AbrirJanela has to run before
 * Comando, which uses the window it creates.
 */
#include "ReportScreens.h"

#include "common_ui/MensagensGravadas.h"

#include "common/SampleReport.h"
#include "app/Startup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework_ui/ScreenShot.h"
#include "reports/ui/ReportPageView.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace vela::test {

void ReportScreensTest::SetUp()
{
    TotalsTest::SetUp();
    RegisterViews();
    arquivo = home.Path(QStringLiteral("teste.sipd"));
    CriarTrimestre();
    ZNData::Execute(QStringLiteral("update operadora set nome = \"OPERADORA DE TESTE\", individual_familiar = 1, "
                                   "individual_familiar_segmentacao = \"SNNN\", quantidade_beneficiarios = 1000"));
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 1234, 0, 123456789);
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("SP")), 55, 0, 700000);
    TSessao::Instance().Selecionar({kOperadora, kTrimestre});
    seam = std::make_unique<TZNDialogSeamScope>();
}

void ReportScreensTest::TearDown()
{
    // The window goes first, while the dialog seam and the session it worked with still exist.
    window.reset();
    seam.reset();
    TSessao::Instance().Fechar();
    TotalsTest::TearDown();
}

void ReportScreensTest::AbrirJanela()
{
    // SetUp's connection to the data file is dropped so that the window opens the file by itself.
    TZNDBConnection::GetInstance().GetConnection()->Disconnect();
    window = std::make_unique<TMainView>();
    window->SetArguments({arquivo});
    window->resize(1100, 700);
    window->FormActivate();
    ASSERT_TRUE(TSessao::Instance().Aberto()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // Drops what was recorded while opening, so a test sees just the records of its own commands.
    TZNDialogSeam::ClearRecords();
}

void ReportScreensTest::Comando(const char *action, TZNDialogSeam::DialogHandler handler)
{
    // Set before trigger(), because a modal dialog runs inside that call and must find its handler
    // there. It is cleared afterwards so it cannot answer a later dialog.
    TZNDialogSeam::SetDialogHandler(std::move(handler));
    QAction *command = window->Action(QString::fromLatin1(action));
    ASSERT_NE(command, nullptr) << action;
    ASSERT_TRUE(command->isEnabled()) << action;
    command->trigger();
    TZNDialogSeam::SetDialogHandler({});
}

QStringList ReportScreensTest::Mensagens() { return MensagensGravadas(); }

bool AguardarPronto(TZNfrmFastReport &preview)
{
    QElapsedTimer clock;
    clock.start();
    // Layout advances through the event loop, so sleeping here would not help. Each pass handles
    // events for up to 20 ms.
    while (!preview.Pronto() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return preview.Pronto();
}

TPreviewVisto Ver(TZNfrmFastReport &preview, const QString &screenName)
{
    TPreviewVisto visto;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a timeout the
    // fields hold whatever is ready.
    EXPECT_TRUE(AguardarPronto(preview));
    visto.titulo = preview.windowTitle();
    visto.paginas = preview.PageCount();
    visto.linhas = AllLines(preview.Document());
    visto.status = preview.Status();
    if (!screenName.isEmpty()) {
        preview.resize(1000, 720);
        preview.SetZoom(0.75);
        SaveScreen(&preview, screenName);
    }
    return visto;
}

void Responder(QFileDialog &dialog, const QString &name, const QString &description)
{
    for (const QString &filter : dialog.nameFilters()) {
        // The " (" makes the description match whole: "Word" picks "Word (*.docx)" but not "Word
        // 97 (*.doc)". Without a match the dialog keeps its current filter.
        if (filter.startsWith(description + QStringLiteral(" (")))
            dialog.selectNameFilter(filter);
    }
    dialog.selectFile(name);
}

}  // namespace vela::test
