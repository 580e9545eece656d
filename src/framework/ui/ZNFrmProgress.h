#pragma once
// The progress window: an observer of a long operation (TSubject) that shows its progress
// record in bars and labels and answers whether the user asked to cancel. An operation on
// the GUI thread lets pending events run at each notification; one on another thread is
// followed through its cancel signal (Acompanhar).
#include "framework/Subject.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vela {

class TPerguntaCancelamento;
class TSinalCancelamento;

class TZNFrmProgress : public QDialog, public IObserver {
    Q_OBJECT
public:
    // Heights of the panels; the window is kFullHeight less each hidden panel.
    static constexpr int kFullHeight = 277;
    static constexpr int kHeaderHeight = 45;
    static constexpr int kAnimationHeight = 60;
    static constexpr int kProgressHeight = 58;
    static constexpr int kGlobalHeight = 58;
    static constexpr int kCancelHeight = 56;

    explicit TZNFrmProgress(QWidget *parent = nullptr);
    ~TZNFrmProgress() override;

    // IObserver
    void Update(const TSubject &subject) override;
    // Shows a progress record without letting events run: for an operation on another
    // thread, whose records reach the window as queued notices.
    void Mostrar(const TSubjectInfo &info);
    // Puts the window inside `container` as a borderless panel that fills it (appended to
    // the container's layout).
    void Embutir(QWidget *container);
    bool UserCanceled() override { return FUserCanceled; }

    QString FTitleText = QStringLiteral("Processando");
    QString FSucessTextMsg = QStringLiteral("Processo concluído com Sucesso");
    QString FCancelTextMsg = QStringLiteral("Deseja cancelar o processo ?");
    bool FCanCancel = true;
    bool FShowAnimateImage = false;
    bool FShowProgress = true;
    bool FShowProgressGlobal = false;
    bool FShowVarText = false;

    void SetText(const QString &text);
    void SetVarText(const QString &text);
    void SetGlobalText(const QString &text);
    void SetVarGlobalText(const QString &text);
    void SetCaption(const QString &text);
    // Applies the display switches to the panels and the window height.
    void SetProgressInformation();
    // Blocks (and later unblocks) input to the application's other windows while a process runs.
    void EnableModalMode();
    void DisableModalMode();
    // The cancel button's work: asks, and on Yes records the cancel and tells the user.
    // While the question is open, an operation followed through its signal holds.
    void Cancelar();
    // Follows an operation on another thread: its signal is paused while the question is
    // open and cancelled on Yes. Until Finish.
    void Acompanhar(TSinalCancelamento *sinal);

    QProgressBar *ProgressBar() const { return FProgress; }
    QProgressBar *GlobalProgressBar() const { return FGlobal; }
    QLabel *VarTextLabel() const { return FVarText; }
    QPushButton *ButtonCancelar() const { return FButtonCancelar; }
    QWidget *HeaderPanel() const { return FPanelHeader; }
    QWidget *AnimationPanel() const { return FPanelAnimation; }
    QWidget *ProgressPanel() const { return FPanelProgress; }
    QWidget *GlobalPanel() const { return FPanelGlobal; }
    QWidget *CancelPanel() const { return FPanelCancel; }
    int LayoutHeight() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool FUserCanceled = false;
    QWidget *FPanelHeader;
    QWidget *FPanelAnimation;
    QWidget *FPanelProgress;
    QWidget *FPanelGlobal;
    QWidget *FPanelCancel;
    QLabel *FHeaderText;
    QLabel *FText;
    QLabel *FVarText;
    QLabel *FGlobalText;
    QLabel *FVarGlobalText;
    QProgressBar *FProgress;
    QProgressBar *FGlobal;
    QProgressBar *FMarquee;
    QPushButton *FButtonCancelar;
    TPerguntaCancelamento *FPergunta;
    bool FClosing = false;

public:
    // Lets the owner close the window when the operation has ended; a cancel question still
    // open is closed without effect.
    void Finish();
};

}  // namespace vela
