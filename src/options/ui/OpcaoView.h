#pragma once
// "Opções": every setting of the data file's options row, one page per subject chosen in
// the list on the left. A theme applies at once (Cancelar puts the previous one back);
// OK checks the row, lists what is wrong and stays, or saves (passwords protected) and
// closes. "Testar Configurações da Conta..." sends one message with the page's mail
// settings on a thread of its own.
#include "framework/ui/ZNForms.h"
#include "db/OpcaoModel.h"

#include <memory>

namespace Ui {
class OpcaoView;
}

class QListWidgetItem;

namespace vela {

class TOpcaoView : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TOpcaoView(QWidget *parent = nullptr);
    ~TOpcaoView() override;

    Ui::OpcaoView &Form() const { return *FUi; }
    // The navigation captions in order ("" marks the separator).
    static QStringList Paginas();
    // Shows the page of a navigation caption (compared ignoring case and blanks).
    bool MostrarPagina(const QString &caption);
    // The row as the controls make it.
    TOpcaoModel Modelo() const;
    // "Testar Configurações da Conta...": the checks, then the send; waits for it.
    void TestarSMTP();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Carregar(const TOpcaoModel &model);
    void Ligar();
    void HabilitarProxy();
    void HabilitarSMTP();
    void EscolherTema(QListWidgetItem *item);
    void EscolherPastaXml();
    void EscolherDiops();

    std::unique_ptr<Ui::OpcaoView> FUi;
    TOpcaoModel FModelo;
    QString FTemaAnterior;
    bool FTestando = false;
    bool FAvisouSenhas = false;
};

}  // namespace vela
