/*
 * Lays out a report in short slices while its window is already open, then lets the user browse,
 * search, print, save or mail the result. Preparar starts the layout and a timer, Passo advances
 * it at each timeout, and Concluir takes over the finished document and enables the actions.
 * FLayout is set only while the layout runs, and FDocument is filled only at its end, so the two
 * mark the phases that the other methods rely on. Page indexes are zero-based inside and shown to
 * the user starting at 1.
 */
#include "reports/ui/ZNfrmFastReport.h"

#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "framework/ui/AbrirNoSistema.h"
#include "framework/ui/ZNWindows.h"
#include "reports/ReportPainter.h"
#include "reports/ui/FrmEnviarEmail.h"
#include "reports/ui/ReportPageView.h"
#include "reports/ui/ZNFrmReportGoPage.h"
#include "ui_ZNfrmFastReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTemporaryDir>
#include <QUrl>

namespace vela {

namespace {

// Rows laid out between two looks at the clock, and the time one slice may take.
constexpr int kRowsPerStep = 40;
constexpr qint64 kSliceMilliseconds = 40;

const QString kSalvarTitulo = QStringLiteral("Salvar Relatório para Arquivo");

// Gives texts such as "PDF (*.pdf)". Salvar cuts at the " (" to get the description back, so the
// two must change together.
QString NameFilter(const TReportFileTypeInfo &info)
{
    return info.FDescription + QStringLiteral(" (*.") + info.FFileExtension + QLatin1Char(')');
}

}  // namespace

TZNfrmFastReport::TZNfrmFastReport(const TZNReport &report, QWidget *parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZNfrmFastReport>()), FReport(report)
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TZNfrmFastReport"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    FPageView = new TReportPageView;
    FUi->areaPagina->setWidget(FPageView);
    FUi->areaPagina->setFocusPolicy(Qt::StrongFocus);
    ConfigurarBarra();
    // The document's actions stay off until Concluir, because FDocument has no pages before that.
    // Zoom and exit are not in that list and work during the layout.
    HabilitarAcoes(false);
    SetZoom(1.0);
    connect(&FTimer, &QTimer::timeout, this, &TZNfrmFastReport::Passo);
    // Comes last, since it starts the timer and may show an error, for which the widgets and the
    // connection must be ready.
    Preparar();
}

TZNfrmFastReport::~TZNfrmFastReport() = default;

void TZNfrmFastReport::ConfigurarBarra()
{
    const struct {
        QToolButton *button;
        QStyle::StandardPixmap icon;
        void (TZNfrmFastReport::*slot)();
    } actions[] = {
        {FUi->btnIrPagina, QStyle::SP_FileDialogContentsView, &TZNfrmFastReport::IrParaPagina},
        {FUi->btnImprimir, QStyle::SP_DialogSaveButton, &TZNfrmFastReport::Imprimir},
        {FUi->btnLocalizar, QStyle::SP_FileDialogDetailedView, &TZNfrmFastReport::Localizar},
        {FUi->btnPrimeira, QStyle::SP_MediaSkipBackward, &TZNfrmFastReport::PrimeiraPagina},
        {FUi->btnAnterior, QStyle::SP_MediaSeekBackward, &TZNfrmFastReport::PaginaAnterior},
        {FUi->btnProxima, QStyle::SP_MediaSeekForward, &TZNfrmFastReport::ProximaPagina},
        {FUi->btnUltima, QStyle::SP_MediaSkipForward, &TZNfrmFastReport::UltimaPagina},
        {FUi->btnSalvar, QStyle::SP_DriveFDIcon, &TZNfrmFastReport::Salvar},
        {FUi->btnSair, QStyle::SP_DialogCloseButton, &TZNfrmFastReport::Sair},
    };
    // Every button begins with an icon only; the loop after this one gives three of them their
    // caption back.
    for (const auto &action : actions) {
        action.button->setIcon(style()->standardIcon(action.icon));
        action.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(action.button, &QToolButton::clicked, this, action.slot);
    }
    // The most used actions keep their caption beside the picture.
    for (QToolButton *button : {FUi->btnImprimir, FUi->btnLocalizar, FUi->btnSalvar})
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The desktop theme may lack this icon, in which case the standard one set above stays.
    FUi->btnImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), FUi->btnImprimir->icon()));
    // Steps of a quarter need no check here, as the page view keeps the factor between 0.25 and
    // 5.0.
    connect(FUi->btnZoomMais, &QToolButton::clicked, this, [this] { SetZoom(Zoom() + 0.25); });
    connect(FUi->btnZoomMenos, &QToolButton::clicked, this, [this] { SetZoom(Zoom() - 0.25); });
    connect(FUi->btnZoom100, &QToolButton::clicked, this, [this] { SetZoom(1.0); });

    auto *menu = new QMenu(FUi->btnEmail);
    for (const QString &description :
         {QStringLiteral("PDF"), QStringLiteral("Word"), QStringLiteral("Excel"), QStringLiteral("HTML")}) {
        QAction *item = menu->addAction(description);
        item->setObjectName(QStringLiteral("acEmail") + description);
        // The lambda holds its own copy of the description, because the loop's reference is gone
        // by the time the item is chosen.
        connect(item, &QAction::triggered, this, [this, description] { EnviarEmail(description); });
    }
    FUi->btnEmail->setMenu(menu);
    // The button has no action of its own, so a click opens the menu directly.
    FUi->btnEmail->setPopupMode(QToolButton::InstantPopup);
}

// Searches all descendants by object name; null when no tool button has that name.
QToolButton *TZNfrmFastReport::Botao(const QString &name) const { return findChild<QToolButton *>(name); }

QString TZNfrmFastReport::Status() const { return FUi->lblStatus->text(); }

void TZNfrmFastReport::HabilitarAcoes(bool enabled)
{
    for (QToolButton *button : {FUi->btnIrPagina, FUi->btnImprimir, FUi->btnLocalizar, FUi->btnEmail, FUi->btnPrimeira,
                                FUi->btnAnterior, FUi->btnProxima, FUi->btnUltima, FUi->btnSalvar})
        button->setEnabled(enabled);
}

void TZNfrmFastReport::Preparar()
{
    FLayout = std::make_unique<TReportLayout>(*FReport.FReport);
    try {
        FLayout->Begin();
    } catch (const std::exception &error) {
        // Without a layout, Passo does nothing and Sair does not take the closing for a user's
        // cancel.
        FLayout.reset();
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        // Runs from the constructor, before the dialog's own loop has started, when a reject would
        // end nothing. The zero timer puts it off until events are processed.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // An interval of 0 fires whenever the event loop has handled its pending events, so the window
    // repaints and takes clicks between two slices.
    FTimer.start(0);
}

void TZNfrmFastReport::Passo()
{
    // Guards against a timeout that arrives after the layout was dropped.
    if (!FLayout)
        return;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    // The first slice ends as soon as the first page is complete, so that it shows at once.
    const auto firstPageReady = [this] { return !FPageView->HasPage() && FLayout->Partial().PageCount() > 1; };
    try {
        // At least one step runs in each slice. With steps of 15 ms, three run and the slice ends
        // at 45 ms, as the clock is read only between steps.
        do
            done = FLayout->Step(kRowsPerStep);
        while (!done && clock.elapsed() < kSliceMilliseconds && !firstPageReady());
    } catch (const std::exception &error) {
        // Stopped before the message box, whose own event loop would otherwise keep calling Passo.
        FTimer.stop();
        FLayout.reset();
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        QDialog::reject();
        return;
    }
    FNumPageLoad = FLayout->Partial().PageCount();
    FUi->lblStatus->setText(QStringLiteral("Calculando a página ") +
                            ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), FNumPageLoad) +
                            QStringLiteral(" para o relatório"));
    // Checked before the first page is shown, so a report that ends within this slice goes
    // straight to its final pages.
    if (done) {
        Concluir();
        return;
    }
    // The first page is shown once a second one has begun (it is then complete).
    if (!FPageView->HasPage() && FNumPageLoad > 1) {
        // Works on a copy, so the numbering does not touch the page in the layout. The total is
        // only the count so far; Concluir later shows the finished page in its place.
        TReportPage first = FLayout->Partial().pages.front();
        TReportLayout::NumberPage(first, 1, FNumPageLoad);
        FPageView->SetPage(first, FLayout->Partial().pageSize);
        FUi->edtPaginaAtual->setText(QStringLiteral("1"));
    }
}

void TZNfrmFastReport::Concluir()
{
    FTimer.stop();
    // The document must be taken before the layout is released, and the actions are enabled only
    // once it is in place.
    FDocument = FLayout->Finish();
    FLayout.reset();
    FCarregou = true;
    FUi->lblStatus->setText(QStringLiteral("Pronto"));
    HabilitarAcoes(true);
    MostrarPagina();
}

void TZNfrmFastReport::MostrarPagina()
{
    // Must come before the clamp: with no pages the upper limit would be -1, below the lower one.
    if (FDocument.pages.empty()) {
        FPageView->Clear();
        FUi->edtPaginaAtual->clear();
        return;
    }
    FPaginaAtual = std::clamp(FPaginaAtual, 0, PageCount() - 1);
    FPageView->SetPage(FDocument.pages[static_cast<size_t>(FPaginaAtual)], FDocument.pageSize);
    FUi->edtPaginaAtual->setText(QString::number(FPaginaAtual + 1));
    // Scrolls back to the top left corner, as the position may be left over from the page before.
    FUi->areaPagina->ensureVisible(0, 0);
}

void TZNfrmFastReport::IrPara(int page)
{
    // Does nothing while the layout still runs. Later an index beyond either end goes to the
    // nearest page: of 10 pages, 10 becomes 9 and -1 becomes 0.
    if (!FCarregou || FDocument.pages.empty())
        return;
    FPaginaAtual = std::clamp(page, 0, PageCount() - 1);
    MostrarPagina();
}

void TZNfrmFastReport::SetZoom(double zoom) { FPageView->SetZoom(zoom); }

double TZNfrmFastReport::Zoom() const { return FPageView->Zoom(); }

void TZNfrmFastReport::IrParaPagina()
{
    // The dialog counts from 1 and the document from 0, hence the +1 on the way in and the -1 on
    // the way out; 0 means cancelled.
    const int page = TZNFrmReportGoPage::Executar(PageCount(), FPaginaAtual + 1, this);
    if (page > 0)
        IrPara(page - 1);
}

void TZNfrmFastReport::Localizar()
{
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("Localizar"));
    prompt.setWindowTitle(QStringLiteral("Localizar"));
    prompt.setLabelText(QStringLiteral("Texto"));
    prompt.setInputMode(QInputDialog::TextInput);
    if (ZNWindows::ExecModal(prompt) != QDialog::Accepted || prompt.textValue().isEmpty())
        return;
    const int page = FDocument.FindText(prompt.textValue());
    // A negative index means that no page holds the text; the current page then stays.
    if (page < 0) {
        ZNWindows::Warning(QStringLiteral("Texto não encontrado"), QStringLiteral("Atenção"), this);
        return;
    }
    IrPara(page);
}

void TZNfrmFastReport::Imprimir()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FReport.FNomeArquivo);
    QPrintDialog dialog(&printer, this);
    // At least 1, so that the range is valid even for a document without pages.
    dialog.setMinMax(1, std::max(1, PageCount()));
    if (ZNWindows::ExecModal(dialog) != QDialog::Accepted)
        return;
    // These values go to PrintDocument unless the user limits the pages. The dialog counts from 1,
    // so a range of 3 to 5 becomes the indexes 2 to 4.
    int first = 0;
    int last = -1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = FPaginaAtual;
    }
    try {
        TReportPainter::PrintDocument(printer, FDocument, first, last);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
}

void TZNfrmFastReport::Salvar()
{
    QFileDialog dialog(this, kSalvarTitulo);
    dialog.setObjectName(QStringLiteral("SalvarRelatorio"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TReportFileTypeInfo &info : TReportFileTypeList())
        filters << NameFilter(info);
    dialog.setNameFilters(filters);
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(FReport.FNomeArquivo);
    if (ZNWindows::ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The chosen filter decides the file type: "PDF (*.pdf)" is cut to "PDF", which SalvarComo
    // turns into a type code.
    const QString filter = dialog.selectedNameFilter();
    SalvarComo(dialog.selectedFiles().constFirst(), filter.left(filter.indexOf(QStringLiteral(" ("))));
}

void TZNfrmFastReport::SalvarComo(const QString &fileName, const QString &description)
{
    const QString typeCode = TZNReportLib::DescriptionToFileTypeStr(description);
    // The name actually written can differ from the one chosen, so the question and the opening
    // below use target and not fileName.
    const QString target = TZNReportLib::TargetFileName(fileName, typeCode);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TZNReportLib::SaveDocument(FDocument, FReport.FReport->Title(), target, typeCode);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &error) {
        // Both paths restore the cursor before a message box appears, and each exactly once, since
        // override cursors stack.
        QApplication::restoreOverrideCursor();
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    const QString question = QStringLiteral("Arquivo ") + target + QStringLiteral(" gerado com sucesso.") + kLineBreak +
                             kLineBreak + QStringLiteral("Deseja abrir o arquivo agora ?");
    if (ZNWindows::Confirm(question, QStringLiteral("Arquivo Salvo"), QMessageBox::No, this))
        AbrirNoSistema(QUrl::fromLocalFile(target));
}

void TZNfrmFastReport::EnviarEmail(const QString &description)
{
    try {
        // Checked before any file is made, so a missing mail setup costs no export and shows up as
        // a warning with its own caption.
        TZNReportLib::CheckMailClient(FReport.FClientSMTP.get());
    } catch (const std::exception &error) {
        ZNWindows::Warning(ErrorMessage(error), TKRLib::kCaptionSMTPNaoConfigurado, this);
        return;
    }
    // A private folder for the attachment, removed when the mail window closes.
    QTemporaryDir folder;
    TMailMessage message;
    try {
        // Thrown inside the try, so a folder that could not be created ends in the same message as
        // a failed export.
        if (!folder.isValid())
            throw Error(QStringLiteral("Não foi possível criar a pasta temporária do anexo."));
        // The finished document goes along with the report, so what is mailed can come from the
        // pages shown here.
        message = TZNReportLib::BuildReportMail(FReport, description, folder.path(), &FDocument);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    TFrmEnviarEmail mail(message, FReport.FClientSMTP, this);
    ZNWindows::ExecModal(mail);
}

void TZNfrmFastReport::Sair()
{
    // A layout still present means the user is leaving in the middle of the calculation; only then
    // is the cancel recorded. After Concluir or a failure the window simply closes.
    if (FLayout) {
        FTimer.stop();
        FLayout.reset();
        FUserCancel = true;
    }
    // The qualified call matters: a plain reject() would come back here through the override and
    // never end.
    QDialog::reject();
}

// Qt calls this for Esc and for the window's close button, so these stop a running layout just as
// the exit button does.
void TZNfrmFastReport::reject() { Sair(); }

}  // namespace vela
