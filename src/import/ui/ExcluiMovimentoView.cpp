/*
 * Asks for confirmation and then deletes the movement of the session's current registration behind
 * a progress window. The base dialog supplies header, buttons and closing; accept does the
 * deletion and passes on to the base only once it has succeeded.
 */
#include "import/ui/ExcluiMovimentoView.h"

#include "db/Sessao.h"
#include "framework/ui/ProcessandoView.h"
#include "framework/ui/ZNWindows.h"
#include "import/ExcluiMovimento.h"
#include "framework/ui/TratarErro.h"
#include "ui_ExcluiMovimentoView.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

namespace vela {

TExcluiMovimentoView::TExcluiMovimentoView(QWidget *parent)
    : TZNfrmDialogWH(parent), FUi(std::make_unique<Ui::ExcluiMovimentoView>())
{
    setObjectName(QStringLiteral("TExcluiMovimentoView"));
    setWindowTitle(QStringLiteral("Excluir Movimento"));
    FUi->setupUi(Body());
    SetHeader({QStringLiteral("Esta opção irá excluir todos os Movimentos do trimestre corrente.<br/><br/>"),
               QStringLiteral("É aconselhável que você faça um backup antes de realizar este processo.")});
    SetHeaderPicture(StandardPicture(QStyle::SP_TrashIcon, 32));
    resize(470, 220);
}

TExcluiMovimentoView::~TExcluiMovimentoView() = default;

void TExcluiMovimentoView::showEvent(QShowEvent *event)
{
    ButtonOK()->setText(QStringLiteral("Excluir"));
    // Deleting is not what Enter should do by accident: the safe answer has the focus.
    ButtonCancelar()->setFocus();
    TZNfrmDialogWH::showEvent(event);
}

void TExcluiMovimentoView::accept()
{
    const TChaveRegistro chave = TSessao::Instance().Chave();
    QString mensagem;
    // Stays disabled during the deletion, so that a second click cannot start another one.
    Buttons()->setEnabled(false);
    // The result text leaves the guarded block through `mensagem`, which is shown only when `ok`
    // is true.
    const bool ok = TratarErro(this, [&] {
        TProcessandoView processando(this);
        processando.SetAcao(QStringLiteral("Criando estrutura de dados"));
        processando.show();
        mensagem = TExcluiMovimento::Excluir(chave.operadora, chave.trimestre, &processando);
    });
    Buttons()->setEnabled(true);
    // After a failure the dialog stays open with its buttons enabled again, so the user can retry
    // or cancel.
    if (!ok)
        return;
    ZNWindows::Warning(mensagem, QStringLiteral("Concluído"), this);
    TZNfrmDialogWH::accept();
}

}  // namespace vela
