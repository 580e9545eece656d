#pragma once
// Converts a submission file into a movement file beside it, in a window with the two
// bars of the conversion (cutting a one-line message into lines, then the lines) and its
// Cancel. The conversion runs on a thread of its own. The caller sets FNomeArquivo, runs
// the window modally and reads FTotalErros, FCancelar and the converted FNomeArquivo.
#include <QDialog>
#include <QSet>
#include <QStringList>
#include <memory>

namespace Ui {
class ImportaMovimentoConverteView;
}

namespace vela {

class TTarefaSegundoPlano;

class TImportaMovimentoConverteView : public QDialog {
    Q_OBJECT
public:
    explicit TImportaMovimentoConverteView(QWidget *parent = nullptr);
    ~TImportaMovimentoConverteView() override;

    QString FNomeArquivo;
    bool FCancelar = false;
    bool FTemCabecalho = false;
    int FTotalErros = 0;
    QStringList SlErro;

    // True once the file was converted (FNomeArquivo then names the movement file).
    bool Convertido() const { return FConvertido; }
    bool Executando() const;
    // Starts the conversion (the window does it by itself once shown).
    void ConverterXML();
    // "Cancelar": stops a running conversion, or closes the window.
    void Cancelar();
    Ui::ImportaMovimentoConverteView &Form() const { return *FUi; }

signals:
    void ConversaoTerminada();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void AtualizarProgresso();
    void Terminou();

    std::unique_ptr<Ui::ImportaMovimentoConverteView> FUi;
    TTarefaSegundoPlano *FTarefa = nullptr;
    bool FIniciado = false;
    bool FConvertido = false;
    // The conversion's outcome, written by its thread.
    struct TResultado;
    std::shared_ptr<TResultado> FResultado;
};

}  // namespace vela
