#pragma once
// "Gerando XML do SIP": writes the SIP file of the open registration on a thread of its own
// (with a connection of its own, at a raised priority), shows the contract types and the
// quadros written, lets the user cancel, tells the outcome and closes itself. After a
// failure it stays open until the user closes it.
#include "submission/GeraXml.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class GeraXmlProcessaView;
}

namespace vela {

class TTarefaSegundoPlano;

class TGeraXmlProcessaView : public QDialog {
    Q_OBJECT
public:
    TGeraXmlProcessaView(const QString &nomeArquivoXML, int sequencial, QWidget *parent = nullptr);
    ~TGeraXmlProcessaView() override;

    // Set when the user cancelled (the file was not written).
    bool FCancelar = false;
    // The generation's outcome; empty after a failure.
    const std::optional<TResultadoGeracao> &Resultado() const { return FResultado; }
    TGeraXml &Geracao() const { return *FGeracao; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Iniciar();
    void Progresso();
    void Terminou();

    std::unique_ptr<Ui::GeraXmlProcessaView> FUi;
    std::unique_ptr<TGeraXml> FGeracao;
    std::unique_ptr<TTarefaSegundoPlano> FTarefa;
    std::optional<TResultadoGeracao> FResultado;
    bool FIniciada = false;
    bool FFalhou = false;
    bool FTerminou = false;
};

}  // namespace vela
