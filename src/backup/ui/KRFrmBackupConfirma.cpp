/*
 * Turns the three radio buttons into one TBackupEscolha and hands the matching action to
 * FConfirma, whose answer decides whether the window closes. A toggle goes to Escolher, which
 * refills the days field and enables it for FazerDepois only. OK goes through accept to Aplicar,
 * which reads the buttons again through Escolha, so the choice is not stored anywhere else.
 */
#include "backup/ui/KRFrmBackupConfirma.h"

#include "backup/ui/KRFrmBackupFazer.h"
#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "ui_KRFrmBackupConfirma.h"

#include <QIntValidator>
#include <QStyle>

namespace vela {

// FConfirma is built from FLib, so FLib must stay declared before it in the class: members are
// initialised in the order of declaration, whatever the order of this list.
TKRFrmBackupConfirma::TKRFrmBackupConfirma(QWidget *parent)
    : TZNfrmDialog(parent),
      FUi(std::make_unique<Ui::KRFrmBackupConfirma>()),
      FLib(TSessao::Instance().Chave().operadora),
      FConfirma(FLib)
{
    setObjectName(QStringLiteral("TKRFrmBackupConfirma"));
    setWindowTitle(QStringLiteral("Backup Automático"));
    FUi->setupUi(Body());
    FUi->imgBackup->setPixmap(StandardPicture(QStyle::SP_DriveHDIcon, 48));
    FUi->lblUltimoBackup->setText(FConfirma.Texto());
    // The validator limits typing to whole numbers up to 9999 but lets the field be emptied, so
    // FazerDepois still gets raw text and may answer with a warning.
    FUi->edtDias->setValidator(new QIntValidator(0, 9999, FUi->edtDias));
    FUi->edtDias->setEnabled(false);
    // Picking another button also toggles the old one off; reacting to the switch-on alone runs
    // Escolher once per change.
    for (QRadioButton *choice : {FUi->rbtFazerAgora, FUi->rbtFazerDepois, FUi->rbtNaoSolicitar})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Escolher();
        });
    resize(500, 240);
}

TKRFrmBackupConfirma::~TKRFrmBackupConfirma() = default;

TBackupEscolha TKRFrmBackupConfirma::Escolha() const
{
    if (FUi->rbtFazerAgora->isChecked())
        return TBackupEscolha::FazerAgora;
    if (FUi->rbtFazerDepois->isChecked())
        return TBackupEscolha::FazerDepois;
    if (FUi->rbtNaoSolicitar->isChecked())
        return TBackupEscolha::NaoSolicitar;
    return TBackupEscolha::Nenhuma;
}

void TKRFrmBackupConfirma::Escolher()
{
    const TBackupEscolha escolha = Escolha();
    FUi->edtDias->setText(FConfirma.DiasDaEscolha(escolha));
    FUi->edtDias->setEnabled(escolha == TBackupEscolha::FazerDepois);
}

bool TKRFrmBackupConfirma::Aplicar()
{
    switch (Escolha()) {
    case TBackupEscolha::FazerAgora: {
        TKRFrmBackupFazer wizard(this);
        wizard.SetMostrarResultado(false);
        return FConfirma.FazerAgora(ZNWindows::ExecModal(wizard) == QDialog::Accepted);
    }
    case TBackupEscolha::FazerDepois:
        if (const auto aviso = FConfirma.FazerDepois(FUi->edtDias->text())) {
            ZNWindows::Warning(aviso->FTexto, aviso->FTitulo, this);
            return false;
        }
        return true;
    case TBackupEscolha::NaoSolicitar:
        return FConfirma.NaoSolicitar(ZNWindows::Confirm(TKRBackupConfirma::kPerguntaDesligar,
                                                         TKRBackupConfirma::kTituloDesligar, QMessageBox::No, this));
    case TBackupEscolha::Nenhuma:
        break;
    }
    return true;
}

void TKRFrmBackupConfirma::accept()
{
    // An exception from Aplicar leaves fechar false, so after the message the window stays open
    // with the choice intact.
    bool fechar = false;
    try {
        fechar = Aplicar();
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
    if (fechar)
        TZNfrmDialog::accept();
}

}  // namespace vela
