/*
 * Lists the errors and warnings of a check in a three-column grid with two counters below, and
 * enables Continuar only while the list holds no errors. The constructor builds empty widgets;
 * Load fills them and showEvent runs it at each show, so the list and options set beforehand take
 * effect then. The dialog keeps just a pointer to the list, which must stay alive while the dialog
 * reads it; a null pointer stands for an empty list. Printing goes through one handler shared by
 * all instances.
 */
#include "framework/ui/ZNFrmAlertList.h"

#include "framework/ZNString.h"
#include "framework/ui/ZNWindows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vela {

namespace {

// Returning a reference lets SetPrintHandler assign the very object that Imprimir calls. As a
// local static it is built on the first call, so the order of static initialisation does not
// matter; it starts empty.
TZNFrmAlertList::PrintHandler &PrintHandlerRef()
{
    static TZNFrmAlertList::PrintHandler handler;
    return handler;
}

QLabel *IconPanel(QStyle::StandardPixmap pixmap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(StandardPicture(pixmap, 16));
    return label;
}

// These are grid column indexes and must agree with the column count and the order of the header
// labels in the constructor.
enum Column { ColImagem = 0, ColDescricao = 1, ColCodigoErro = 2 };

}  // namespace

void TZNFrmAlertList::SetPrintHandler(PrintHandler handler) { PrintHandlerRef() = std::move(handler); }

TZNFrmAlertList::TZNFrmAlertList(QWidget *parent) : TZNfrmDialogWH(parent)
{
    setObjectName(QStringLiteral("TZNFrmAlertList"));
    setWindowTitle(QStringLiteral("Erros e Avisos"));
    SetHeaderPicture(StandardPicture(QStyle::SP_MessageBoxCritical, 32));
    SetHeaderText(ZNWindows::DefaultAlertHeader());

    auto *layout = new QVBoxLayout(Body());
    layout->setContentsMargins(9, 0, 9, 0);
    FGrid = new QTableWidget(0, 3, Body());
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Descrição"), QStringLiteral("Código")});
    FGrid->verticalHeader()->setVisible(false);
    FGrid->verticalHeader()->setDefaultSectionSize(36);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setWordWrap(true);
    FGrid->setIconSize(QSize(16, 16));
    FGrid->horizontalHeader()->setSectionResizeMode(ColImagem, QHeaderView::Fixed);
    FGrid->horizontalHeader()->resizeSection(ColImagem, 28);
    // The description gets whatever width the 28-pixel icon column and the code column, sized to
    // its contents, leave over.
    FGrid->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    FGrid->horizontalHeader()->setSectionResizeMode(ColCodigoErro, QHeaderView::ResizeToContents);
    layout->addWidget(FGrid, 1);

    FStatus = new QStatusBar(Body());
    FStatus->setSizeGripEnabled(false);
    FErrorCount = new QLabel(FStatus);
    FErrorCount->setObjectName(QStringLiteral("lblErros"));
    FWarningCount = new QLabel(FStatus);
    FWarningCount->setObjectName(QStringLiteral("lblAvisos"));
    FStatus->addWidget(IconPanel(QStyle::SP_MessageBoxCritical, FStatus));
    FStatus->addWidget(FErrorCount);
    FStatus->addWidget(IconPanel(QStyle::SP_MessageBoxWarning, FStatus));
    FStatus->addWidget(FWarningCount, 1);
    layout->addWidget(FStatus);

    // Only the captions change: the buttons keep their results, Accepted for Continuar and
    // Rejected for Cancelar.
    ButtonOK()->setText(QStringLiteral("Continuar"));
    ButtonCancelar()->setText(QStringLiteral("Cancelar"));
    // ActionRole neither accepts nor rejects, so the dialog stays open after printing.
    FButtonImprimir = Buttons()->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::ActionRole);
    FButtonImprimir->setObjectName(QStringLiteral("btnImprimir"));
    FButtonImprimir->setAutoDefault(false);
    connect(FButtonImprimir, &QPushButton::clicked, this, &TZNFrmAlertList::Imprimir);
    resize(640, 420);
}

void TZNFrmAlertList::SetHeaderText(const QString &text)
{
    // Both lines are escaped because the header takes HTML: a "<" in the text shows as typed, and
    // callers cannot pass formatting.
    SetHeader({QStringLiteral("<b>") + QStringLiteral("Erros e Avisos").toHtmlEscaped() + QStringLiteral("</b>"),
               text.toHtmlEscaped()});
}

void TZNFrmAlertList::showEvent(QShowEvent *event)
{
    Load();
    TZNfrmDialogWH::showEvent(event);
}

// May be run again at will: setRowCount drops surplus rows, and setItem replaces and frees the
// previous item of a cell.
void TZNFrmAlertList::Load()
{
    const TZNAlertList &list = FAlertList ? *FAlertList : FEmpty;
    FGrid->setRowCount(list.Count());
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int row = 0; row < list.Count(); ++row) {
        const TZNAlert &alert = list.At(row);
        // Whatever is not atError is shown as a warning.
        const bool error = alert.FAlertType == TAlertType::atError;
        auto *image = new QTableWidgetItem(error ? errorIcon : warningIcon, QString());
        // The icon cell has no text, so the kind is also kept as data: 0 for an error, 1 for a
        // warning.
        image->setData(Qt::UserRole, error ? 0 : 1);
        FGrid->setItem(row, ColImagem, image);
        // Works on a copy, as replace changes the string in place and the alert is const.
        FGrid->setItem(
            row, ColDescricao,
            new QTableWidgetItem(QString(alert.FText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        FGrid->setItem(row, ColCodigoErro, new QTableWidgetItem(alert.FAlertID));
    }
    // Rows first grow to fit the wrapped text, then get a minimum of 36 pixels: a height of 20
    // becomes 36, one of 60 stays.
    FGrid->resizeRowsToContents();
    for (int row = 0; row < list.Count(); ++row)
        if (FGrid->rowHeight(row) < 36)
            FGrid->setRowHeight(row, 36);
    if (list.Count() > 0)
        FGrid->setCurrentCell(0, ColDescricao);
    // Without the code column only the description has a caption, so the whole header goes too.
    FGrid->setColumnHidden(ColCodigoErro, !FShowErrorCode);
    FGrid->horizontalHeader()->setVisible(FShowErrorCode);
    FErrorCount->setText(ErrorCountText());
    FWarningCount->setText(WarningCountText());
    FButtonImprimir->setEnabled(list.Count() > 0);
    // Warnings do not block: no errors and three warnings leave Continuar enabled, a single error
    // disables it.
    ButtonOK()->setEnabled(list.GetErrorsCount() == 0);
}

// Counts from the list and not from the grid, so the result does not depend on Load having run.
QString TZNFrmAlertList::ErrorCountText() const
{
    const TZNAlertList &list = FAlertList ? *FAlertList : FEmpty;
    return ZNNumber::FormatInteger(QStringLiteral("###,###0"), list.GetErrorsCount());
}

QString TZNFrmAlertList::WarningCountText() const
{
    const TZNAlertList &list = FAlertList ? *FAlertList : FEmpty;
    return ZNNumber::FormatInteger(QStringLiteral("###,###0"), list.GetWarningsCount());
}

void TZNFrmAlertList::Imprimir()
{
    // Calling an empty std::function throws, so without a handler the button does nothing.
    if (PrintHandlerRef())
        PrintHandlerRef()(FAlertList ? *FAlertList : FEmpty, FReportTitle, this);
}

}  // namespace vela
