#pragma once
// The local user guide from the program: "Ajuda" opens its first page, F1 the page of the window
// in front (from any window of the program, dialogs included). The page opens in the desktop's
// browser through xdg-open; when none can be started the program says so and names the file.
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace vela {

class TAjudaLocal : public QObject {
    Q_OBJECT
public:
    // Opens a page and tells whether a browser took it (tests replace it).
    using Abridor = std::function<void(const QString &path, std::function<void(bool)> aberto)>;
    static void SetAbridor(Abridor abridor);

    // `janelaPrincipal` is the window whose docked screen counts as the window in front.
    explicit TAjudaLocal(QWidget *janelaPrincipal);
    ~TAjudaLocal() override;
    // The "Ajuda" command: chosen in the menu it opens the first page; its key (F1) opens the
    // page of the window in front.
    void SetComando(QAction *ajuda);

    // The guide's page of a screen class ("TImportaMovimentoView" -> "importacao.html").
    static QString PaginaDaTela(const QString &className);
    // The page of a window: its own, or its owner's; for the main window, its docked screen's.
    QString PaginaDaJanela(QWidget *window) const;

    void AbrirInicio();
    // The page of `window` (default: the active modal dialog, else the active window).
    void AbrirDaFrente(QWidget *window = nullptr);
    void Abrir(const QString &pagina);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FJanelaPrincipal;
    QAction *FComando = nullptr;
};

}  // namespace vela
