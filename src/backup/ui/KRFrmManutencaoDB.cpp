/*
 * Drives a TKRManutencaoDB run over the chosen data file and shows its progress as an observer.
 * accept checks the path, locks the window through FExecutando and the buttons, and calls
 * Executar, which asks the user, runs the operation and reports the outcome. Meanwhile Update
 * appends each step and lets Qt handle events, which is why accept and reject both test
 * FExecutando. A run that fails leaves the window open with its memo on view.
 */
#include "backup/ui/KRFrmManutencaoDB.h"

#include "backup/KRManutencaoDB.h"
#include "backup/ZNFBEFix.h"
#include "db/DBConnection.h"
#include "db/KRAppInfo.h"
#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNWindows.h"
#include "ui_KRFrmManutencaoDB.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextCursor>

namespace vela {

TKRFrmManutencaoDB::TKRFrmManutencaoDB(QWidget *parent)
    : TZNfrmDialogWH(parent), FUi(std::make_unique<Ui::KRFrmManutencaoDB>())
{
    setObjectName(QStringLiteral("TKRFrmManutencaoDB"));
    setWindowTitle(QStringLiteral("Manutenção de Banco de Dados do %appname%"));
    FUi->setupUi(Body());
    SetHeader({QStringLiteral("Esta rotina permite a compactação e reparação de banco de dados. <br> <br> A mesma deve "
                              "ser utilizada com cuidado e somente quando realmente necessária.")});
    SetHeaderPicture(StandardPicture(QStyle::SP_DriveHDIcon, 32));
    connect(FUi->btnProcurar, &QToolButton::clicked, this, &TKRFrmManutencaoDB::Procurar);
    resize(560, 440);
}

TKRFrmManutencaoDB::~TKRFrmManutencaoDB() = default;

void TKRFrmManutencaoDB::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // skipping them keeps the memo and the chosen path. The title's %appname% is replaced the
    // first time, after which the replace finds nothing.
    if (!event->spontaneous()) {
        FUi->Memo->clear();
        FUi->edtNomeArquivo->setText(TSessao::Instance().NomeBancoDados());
        setWindowTitle(windowTitle().replace(QStringLiteral("%appname%"), TZNApplication::GetInstance().ProductName()));
    }
    TZNfrmDialogWH::showEvent(event);
}

void TKRFrmManutencaoDB::Procurar()
{
    const QString path =
        ZNWindows::GetOpenFileName(windowTitle(), FUi->edtNomeArquivo->text(), TKRAppInfo().GetFilterDBDialog(), this);
    if (!path.isEmpty())
        FUi->edtNomeArquivo->setText(path);
}

void TKRFrmManutencaoDB::Update(const TSubject &subject)
{
    FUi->Memo->appendPlainText(subject.FSubjectInfo.VarText);
    // The run is synchronous, so events are handled here to repaint the memo. Clicks and keys get
    // through as well, hence the FExecutando tests.
    QCoreApplication::processEvents();
}

bool TKRFrmManutencaoDB::Executar(const QString &path)
{
    const TManutencaoOperacao operacao =
        FUi->rdbCompactar->isChecked() ? TManutencaoOperacao::Compactar : TManutencaoOperacao::Reparar;
    // Pergunta gives a question only when one is needed; refusing it returns false, so the window
    // stays open and nothing has been run.
    if (const auto pergunta = TKRManutencaoDB::Pergunta(path, operacao, TSessao::Instance().NomeBancoDados())) {
        if (!ZNWindows::Confirm(pergunta->FTexto, pergunta->FTitulo, QMessageBox::No, this))
            return false;
    }
    // Declared before manutencao, which is built on it, so that it is destroyed after it.
    TZNFBEFix fbeFix;
    TKRManutencaoDB manutencao(fbeFix, *TZNDBConnection::GetInstance().GetConnection());
    manutencao.AddObserver(this);
    const bool sucesso = manutencao.Executar(path, operacao);
    // The memo ends as the run's record: every step, the restore's log and the closing line.
    FUi->Memo->setPlainText(manutencao.FMemo.join(QLatin1Char('\n')));
    FUi->Memo->moveCursor(QTextCursor::End);
    if (sucesso)
        ZNWindows::Information(manutencao.FMensagem.FTexto, manutencao.FMensagem.FTitulo, this);
    else
        ZNWindows::Warning(manutencao.FMensagem.FTexto, manutencao.FMensagem.FTitulo, this);
    return sucesso;
}

void TKRFrmManutencaoDB::accept()
{
    if (FExecutando)
        return;
    const QString path = FUi->edtNomeArquivo->text().trimmed();
    if (const auto aviso = TKRManutencaoDB::VerificarCaminho(path)) {
        ZNWindows::Warning(aviso->FTexto, aviso->FTitulo, this);
        return;
    }
    FUi->Memo->clear();
    // Set before Executar starts handling events. Both the flag and the buttons are restored after
    // the catch, so a std::exception does not leave the window locked.
    FExecutando = true;
    ButtonOK()->setEnabled(false);
    ButtonCancelar()->setEnabled(false);
    bool sucesso = false;
    try {
        sucesso = Executar(path);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
    ButtonOK()->setEnabled(true);
    ButtonCancelar()->setEnabled(true);
    FExecutando = false;
    if (sucesso)
        TZNfrmDialogWH::accept();
}

void TKRFrmManutencaoDB::reject()
{
    // The tools cannot be stopped half-way: the window stays until they end.
    if (!FExecutando)
        TZNfrmDialogWH::reject();
}

}  // namespace vela
