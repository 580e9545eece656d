/*
 * Prepares the running program for its main window: identity and icon, the single-instance
 * question, the table of views and the splash picture. Main calls ConfigurarAplicacao before
 * VerificarInstancia, so the question window already has the icon and the translated Qt texts.
 * RegisterViews comes before the main window is built, and it also installs the callbacks through
 * which alert lists are printed and database update errors are shown. Product texts are read from
 * the TZNApplication singleton, so InitialiseProductIdentity has to run first.
 */
#include "app/Startup.h"

#include "backup/ui/BackupViews.h"
#include "options/ui/OptionsViews.h"
#include "db/Sessao.h"
#include "totals/ui/RecalculaTotaisProcessaView.h"
#include "db/DBUpdate.h"
#include "framework/Errors.h"
#include "framework/InstanceManager.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ProcessandoView.h"
#include "framework/ui/ZNFrmAlertList.h"
#include "reports/RptErrosAvisos.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ReportViews.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"
#include "entry/ui/EntryViews.h"
#include "import/ui/ExcluiMovimentoView.h"
#include "import/ui/ImportViews.h"
#include "operators/ui/OperatorViews.h"
#include "comparison/ui/ComparisonViews.h"
#include "overview/ui/OverviewViews.h"
#include "submission/ui/SubmissionViews.h"
#include "validation/ui/ValidationViews.h"
#include "totals/ui/TotalsViews.h"

#include "framework/TraducaoQt.h"

#include <QApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>

// The icon for a program run from the build folder, where no theme holds it.
static void IniciarRecursosJanela() { Q_INIT_RESOURCE(veladesk); }

namespace vela {

void ConfigurarAplicacao()
{
    // Must come before the ":/icones" paths are used. Q_INIT_RESOURCE cannot be expanded inside a
    // namespace, which is why it sits in a global function.
    IniciarRecursosJanela();
    QApplication::setApplicationName(TZNApplication::GetInstance().ProductName());
    QGuiApplication::setDesktopFileName(QStringLiteral("veladesk"));
    QIcon proprio;
    // One file per size lets Qt pick a close match instead of scaling a single picture for every
    // use.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        proprio.addFile(QStringLiteral(":/icones/veladesk-%1.png").arg(size), QSize(size, size));
    // The embedded icon is only the fallback: an icon named "veladesk" in the desktop's theme
    // wins.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("veladesk"), proprio));
    TraducaoQt::Carregar();
}

bool VerificarInstancia(TZNInstanceManager &instance)
{
    if (!instance.InstanceAlredyActive())
        return true;
    const QString product = TZNApplication::GetInstance().ProductName();
    // No is the default button, and any answer other than Yes counts as No.
    if (ZNWindows::Question(TZNInstanceManager::GetMsgAlert(product), TZNInstanceManager::GetTitleAlert(),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        return true;
    // The false that follows makes main return 0 before it registers views or builds a window.
    instance.ReloadInstance();
    return false;
}

namespace {

// "Imprimir" of the alert dialog: the alert-list report in the report preview.
void PreviewAlertas(const TZNAlertList &lista, const QString &titulo, QWidget *parent)
{
    TVELALib::ReportPreview(TRptErrosAvisos::Imprimir(lista, titulo),
                            TRptErrosAvisos::NomeArquivo(TSessao::Instance().Chave()), parent);
}

}  // namespace

void RegisterViews()
{
    TZNFrmAlertList::SetPrintHandler(PreviewAlertas);
    // The handler receives title then text, while ZNWindows::Error takes text then title, so the
    // lambda swaps them.
    TZNDBUpdate::SetErrorWindow([](const QString &title, const QString &text) { ZNWindows::Error(text, title); });
    RegistrarViewsOperadora();
    RegistrarViewsValidacao();
    RegistrarViewsSubmissao();
    RegistrarViewsRelatorios();
    RegistrarViewsTotais();
    RegistrarViewsLancamento();
    TZNViewRouter::Register<TExcluiMovimentoView>();
    RegistrarViewsImportacao();
    RegistrarViewsOpcoes();
    RegistrarViewsBackup();
    RegistrarViewsVisaoGeral();
    RegistrarViewsComparacao();
    TZNViewRouter::Register<TProcessandoView>();
    TZNViewRouter::Register<TRecalculaTotaisProcessaView>();
}

// Picture() is static because it runs here before the base object is constructed.
TSplashView::TSplashView() : QSplashScreen(Picture(), Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TSplashView"));
}

// A QPixmap needs the application object, so this cannot be called before main has created it.
QPixmap TSplashView::Picture()
{
    const TZNApplication &app = TZNApplication::GetInstance();
    QPixmap picture(460, 240);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(43, 87, 154));
    gradient.setColorAt(1, QColor(22, 48, 92));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 60, picture.width(), 60), Qt::AlignCenter, app.ProductName());
    // Copied from the painter's current title font, so bold has to be switched off again.
    QFont small = painter.font();
    small.setPointSize(10);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(0, 130, picture.width(), 30), Qt::AlignCenter,
                     QStringLiteral("Versão ") + app.ProductVersion());
    // The rectangle is 460 - 16 = 444 wide, which leaves a 16 pixel margin to the right of the
    // company name.
    painter.drawText(QRect(0, 200, picture.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter, app.CompanyName());
    return picture;
}

}  // namespace vela
