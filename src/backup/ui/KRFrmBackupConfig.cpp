/*
 * Edits the backup settings, with FConfig holding the values and the controls showing them. A
 * changed control calls a setter of FConfig, and Mostrar then writes the resulting state back,
 * including the planned date and what may be edited. On OK, Confirmar decides whether the dialog
 * closes.
 */
#include "backup/ui/KRFrmBackupConfig.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ui/ZNWindows.h"
#include "ui_KRFrmBackupConfig.h"

namespace vela {

namespace {

// A date edit shows a blank for "no date": its minimum stands for it.
const QDate kSemData(1900, 1, 1);

void MostrarData(QDateEdit &edit, const QDate &date) { edit.setDate(date.isValid() ? date : kSemData); }

// Turns "153045" into "15:30:45"; text of another length, such as an empty one before the first
// backup, shows as blank.
QString Hora(const QString &hhmmss)
{
    return hhmmss.size() == 6 ? hhmmss.left(2) + QLatin1Char(':') + hhmmss.mid(2, 2) + QLatin1Char(':') + hhmmss.mid(4)
                              : QString();
}

}  // namespace

TKRFrmBackupConfig::TKRFrmBackupConfig(QWidget *parent)
    : TZNfrmDialog(parent),
      FUi(std::make_unique<Ui::KRFrmBackupConfig>()),
      FLib(TSessao::Instance().Chave().operadora),
      FConfig(FLib)
{
    setObjectName(QStringLiteral("TKRFrmBackupConfig"));
    setWindowTitle(QStringLiteral("Configurações do Backup"));
    FUi->setupUi(Body());
    for (QDateEdit *edit : {FUi->dtpDataStart, FUi->dtpDataPrevista}) {
        edit->setMinimumDate(kSemData);
        // The special text appears at the minimum date. It is a space because Qt treats an empty
        // text as no special value.
        edit->setSpecialValueText(QStringLiteral(" "));
    }
    // Loading and the first display come before the connects, so filling the controls does not
    // call the setters.
    FConfig.Abrir();
    Mostrar();
    connect(FUi->chkAutomatico, &QCheckBox::toggled, this, [this](bool on) {
        FConfig.SetAutomatico(on);
        Mostrar();
    });
    connect(FUi->spnDias, &QSpinBox::valueChanged, this, [this](int dias) {
        FConfig.SetDias(QString::number(dias));
        Mostrar();
    });
    connect(FUi->dtpDataStart, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        FConfig.SetDataStart(date == kSemData ? QDate() : date);
        Mostrar();
    });
    connect(FUi->edtPasta, &QLineEdit::textChanged, this, [this](const QString &pasta) { FConfig.SetPasta(pasta); });
    connect(FUi->btnPasta, &QToolButton::clicked, this, &TKRFrmBackupConfig::EscolherPasta);
    resize(480, 280);
}

TKRFrmBackupConfig::~TKRFrmBackupConfig() = default;

void TKRFrmBackupConfig::Mostrar()
{
    const TBackupConfig &config = FConfig.Config();
    // Without the blockers, setting a value here would call the setters and Mostrar again. They
    // last until the method returns.
    const QSignalBlocker automatico(FUi->chkAutomatico);
    const QSignalBlocker dias(FUi->spnDias);
    const QSignalBlocker start(FUi->dtpDataStart);
    const QSignalBlocker pasta(FUi->edtPasta);
    const bool on = config.Automatico();
    FUi->chkAutomatico->setChecked(on);
    FUi->spnDias->setValue(config.FDiasBackup);
    FUi->spnDias->setEnabled(on);
    FUi->dtpDataStart->setReadOnly(!on);
    MostrarData(*FUi->dtpDataStart, config.FDataStart);
    MostrarData(*FUi->dtpDataPrevista, config.FDataPrevista);
    // Rewriting equal text would move the cursor to the end of the field.
    if (FUi->edtPasta->text() != config.FPasta)
        FUi->edtPasta->setText(config.FPasta);
    FUi->edtDataUltimo->setText(
        config.FDataUltimoBackup.isValid() ? RegionalFormats::FormatDate(config.FDataUltimoBackup) : QString());
    FUi->edtHoraUltimo->setText(Hora(config.FHoraUltimoBackup));
}

void TKRFrmBackupConfig::EscolherPasta()
{
    const QString pasta =
        ZNWindows::GetExistingDirectory(QStringLiteral("Selecione a Pasta"), FUi->edtPasta->text(), this);
    // An empty result means the choice was cancelled. Otherwise setText emits textChanged, which
    // passes the folder to FConfig.
    if (!pasta.isEmpty())
        FUi->edtPasta->setText(pasta);
}

void TKRFrmBackupConfig::accept()
{
    try {
        if (const auto aviso = FConfig.Confirmar()) {
            ZNWindows::Warning(aviso->FTexto, aviso->FTitulo, this);
            // Returning without the base accept keeps the dialog open for correction.
            return;
        }
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    TZNfrmDialog::accept();
}

}  // namespace vela
