#pragma once
// The main window: menus and tool bar with the command table, the navigation tree, the
// content panel with its header and information bar, and the status bar. It owns the data
// file's life (new, open, close, save as, exit, first activation) and the opening of an
// operator and quarter.
#include "app/ControllerMain.h"
#include "db/KRMain.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vela {

class TAjudaLocal;

// The outcome of the operator-and-quarter selection dialog.
struct TResultadoSelecao {
    bool ok = false;            // a registration was chosen (the application variables hold it)
    bool excluiuAtual = false;  // the open registration was deleted meanwhile
};

class TMainView : public QMainWindow {
    Q_OBJECT
public:
    // Replaces the selection dialog (tests); an empty handler gives the dialog back.
    using SelecaoHandler = std::function<TResultadoSelecao(QWidget *parent)>;
    static void SetSelecaoHandler(SelecaoHandler handler);

    explicit TMainView(QWidget *parent = nullptr);
    ~TMainView() override;

    // The command line (without the program name); QCoreApplication's when never set.
    void SetArguments(const QStringList &arguments);

    // Data file.
    void FormActivate();
    bool CriarBancoDados(const QString &path);
    bool AbrirBancoDados();
    void FecharArquivo();
    bool NovoArquivo();
    bool AbrirArquivo();
    // Opens this data file with the same checks as "Abrir" after its dialog.
    bool AbrirCaminho(const QString &path);
    // A file from outside (the file manager, a drop on the window), by its kind: a data file
    // is opened, a SIP file goes to "Validar Arquivo XML...", a backup to the restore wizard.
    // False when the file is of none of these kinds.
    bool AbrirArquivoExterno(const QString &path);
    // The recent data files of the "Arquivo" menu, read again from the settings file.
    void AtualizarRecentes();
    QList<QAction *> AcoesRecentes() const { return FRecentes; }
    void SalvarComo();
    // False when the user chose to stay (the backup reminder was cancelled).
    bool Sair();

    // Interface states and the open operator and quarter.
    void HabilitarInterface(bool dbOpen, bool quarterOpen);
    bool AbrirTrimestre();
    bool SelecionarTrimestre();
    void ControlarTreeview();
    void MostrarPaginaAviso(const QString &text);
    // Selects the tree node with this text (and so shows its screen).
    bool SelecionarNo(const QString &text);
    // Reopens the data file and the tree's current screen (after backup and restore).
    void ReabrirBancoDados();

    bool BancoAberto() const { return FBancoAberto; }
    bool TrimestreAberto() const { return FTrimestreAberto; }
    QAction *Action(const QString &name) const;
    QList<QAction *> Actions() const { return FActions; }
    QTreeWidget *TreeView() const { return FTreeView; }
    QWidget *PMain() const { return FPMain; }
    QWidget *Pform() const { return FPform; }
    QLabel *HeaderLabel() const { return FHeaderText; }
    QWidget *CurrentView() const { return FCurrentView; }
    QString StatusUser() const;
    QString StatusPath() const;
    QString InfoRegistroANS() const;
    QString InfoTrimestre() const;
    TControllerMain &ControllerMain() { return *FControllerMain; }
    TAjudaLocal &Ajuda() { return *FAjuda; }
    TKRMain &Main() { return FKRMain; }
    bool PrimeiroAcesso() const { return FPrimeiroAcesso; }

public slots:
    void RaiseFromOtherInstance();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CriarAcoes();
    void CriarMenus();
    void CriarToolBar();
    void CriarTreeView();
    QWidget *CriarPainelPrincipal();
    QWidget *CriarBarraInformacao();
    void CriarStatusBar();

    void acAllExecute();
    void acSelecionarPeriodoExecute();
    void acRecalcularTotaisExecute();
    void acImportaDadosExecute();
    void acBackupExecute(bool restaurar, const QString &arquivo = QString());
    void acSairExecute();

    // Runs an operation of a command, showing an error it raises.
    void Executar(const std::function<void()> &operation);
    void MostrarErro(const std::exception &error);
    void MostrarView(QWidget *view);
    void MostrarPaginaInicial();
    bool MarcouContratacao(const QString &contratacao);
    void PreencherBarraInformacao();
    // Opens the session's chosen registration and shows it.
    bool AbrirEscolhido();
    void MostrarListaLancamentos(int tipo, const QString &text);
    void SetStatusPath(const QString &path);
    // After a file was opened and accepted: status bar, theme, operator and quarter.
    bool FinalizarAbertura();
    // A data file on a server with no password stored: asks for the user and password (false
    // when the user cancels).
    bool PedirLoginServidor();
    void RefreshItemGrid();

    TKRMain FKRMain;
    TAjudaLocal *FAjuda = nullptr;
    std::unique_ptr<TControllerMain> FControllerMain;
    bool lJaAtiva = false;
    bool FPrimeiroAcesso = false;
    bool FBancoValido = true;
    bool FBancoAberto = false;
    bool FTrimestreAberto = false;
    bool FSaindo = false;
    QStringList FArguments;
    bool FArgumentosDados = false;

    QList<QAction *> FActions;
    QMenu *FMenuArquivo = nullptr;
    QAction *FAntesDeSair = nullptr;
    QList<QAction *> FRecentes;
    // A SIP or backup file named on the command line, opened after the data file.
    QString FArquivoExterno;
    QTreeWidget *FTreeView = nullptr;
    QStackedWidget *FRight = nullptr;
    QWidget *FPMain = nullptr;
    QWidget *FPVazio = nullptr;
    QWidget *FPform = nullptr;
    QLabel *FHeaderPicture = nullptr;
    QLabel *FHeaderText = nullptr;
    QLineEdit *FlblRegistroANS = nullptr;
    QLineEdit *FlblNomeOperadora = nullptr;
    QLineEdit *FlblCNPJ = nullptr;
    QLineEdit *FlblTrimestre = nullptr;
    QLineEdit *FlblApontamento = nullptr;
    QLabel *FStatusUser = nullptr;
    QLabel *FStatusPath = nullptr;
    QPointer<QWidget> FCurrentView;
};

}  // namespace vela
