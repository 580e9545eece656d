/*
 * Shows a dialog in which the person picks a date and sees the quarter it belongs to. The date
 * field is the only state; Trimestre derives the quarter from it on each call, and the quarter
 * field just displays the result. Escolher runs the whole exchange and hands back the text.
 */
#include "entry/ui/DataParaTrimestreView.h"

#include "framework/ZNString.h"
#include "framework/ui/ZNWindows.h"
#include "sip/TrimestreOcorrencia.h"
#include "ui_DataParaTrimestreView.h"

#include <QPushButton>
#include <QStyle>

namespace vela {

TDataParaTrimestreView::TDataParaTrimestreView(QWidget *parent)
    : TZNfrmDialogWH(parent), FUi(std::make_unique<Ui::DataParaTrimestreView>())
{
    setObjectName(QStringLiteral("TDataParaTrimestreView"));
    setWindowTitle(QStringLiteral("Trimestre de Ocorrência"));
    FUi->setupUi(Body());
    SetHeader({QStringLiteral("Procedimentos executados em 2009, porém reconhecidos em 2010, devem ser enviados em "
                              "XML")});
    SetHeaderPicture(StandardPicture(QStyle::SP_FileDialogInfoView, 32));
    // The blank after the semicolon is the mask's fill character, so the six blanks of an invalid
    // date show as an empty field.
    FUi->edtTrimestre->setInputMask(QStringLiteral("9999/99; "));
    connect(FUi->edtData, &QDateEdit::dateChanged, this,
            [this] { FUi->edtTrimestre->setText(ZNString::FormatMask(Trimestre(), TFormatMask::fmTrimestre)); });
    ButtonOK()->setDefault(true);
    SetData(QDate::currentDate());
    FUi->edtData->setFocus();
    resize(440, 250);
}

TDataParaTrimestreView::~TDataParaTrimestreView() = default;

void TDataParaTrimestreView::SetData(const QDate &date)
{
    FUi->edtData->setDate(date);
    // Set here as well because dateChanged is not emitted when the date equals the one already
    // held, which would leave the quarter field unfilled.
    FUi->edtTrimestre->setText(ZNString::FormatMask(Trimestre(), TFormatMask::fmTrimestre));
}

QDate TDataParaTrimestreView::Data() const { return FUi->edtData->date(); }

QString TDataParaTrimestreView::Trimestre() const
{
    return Data().isValid() ? TVELALib::DataParaTrimestreOcorrenciaSIP(Data()) : QString(6, QLatin1Char(' '));
}

QString TDataParaTrimestreView::Escolher(QWidget *parent)
{
    // The dialog lives on the stack, so its quarter is read before returning.
    TDataParaTrimestreView view(parent);
    if (ZNWindows::ExecModal(view) != QDialog::Accepted)
        return QString();
    return ZNString::FormatMask(view.Trimestre(), TFormatMask::fmTrimestre);
}

}  // namespace vela
