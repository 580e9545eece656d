#pragma once
// The import wizard: the kind of file (delimited text or submission XML), the file and the
// options, the header of a submission file, and the run with its progress panel embedded in
// the last page. The run goes on a thread of its own with a connection of its own, so the
// window repaints and its Cancel answers at once; a cancel or a failure leaves the stored
// movement as it was. Ends with OK after a successful import.
#include "import/ImportacaoExecucao.h"

#include <QUrl>
#include <QWizard>
#include <functional>
#include <memory>

namespace Ui {
class ImportaMovimentoView;
}

namespace vela {

class TTarefaSegundoPlano;
class TZNFrmProgress;

class TImportaMovimentoView : public QWizard {
    Q_OBJECT
public:
    enum Pagina { kInicial, kSelecionar, kInformacoes, kConcluir };

    explicit TImportaMovimentoView(QWidget *parent = nullptr);
    ~TImportaMovimentoView() override;

    // "Exibir Layout" opens the page through this (tests replace it); empty gives back the
    // desktop's browser.
    using AbrirEndereco = std::function<void(const QUrl &)>;
    static void SetAbrirEndereco(AbrirEndereco handler);

    bool XML() const;
    bool Executando() const;
    Ui::ImportaMovimentoView &Form() const { return *FUi; }
    // The progress panel while a run goes (null otherwise).
    TZNFrmProgress *Progresso() const { return FProgresso; }
    TTarefaSegundoPlano &Tarefa() const { return *FTarefa; }
    const QString &TipoTransacao() const { return FTipoTransacao; }
    // "Exibir Layout" of the text file (false) or of the XML file (true).
    void ExibirLayout(bool xml);

    int nextId() const override;
    bool validateCurrentPage() override;
    // "&Concluir": the run. The window closes with OK only when it succeeded.
    void accept() override;
    // Refused while a run goes: the progress panel's Cancel stops it.
    void reject() override;

signals:
    // A run ended, whatever its outcome (after its messages).
    void ExecucaoTerminada(vela::TResultadoImportacao resultado);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AplicarTipo();
    void Procurar();
    bool ConferirArquivo();
    void MostrarCabecalho(const QString &arquivo);
    void Executar();
    void Importar(const QString &arquivo, bool convertido);
    void MostrarProgresso();
    void AtualizarProgresso();
    void Terminou();
    void MostrarResultado(TResultadoImportacao resultado);
    void Restaurar();

    std::unique_ptr<Ui::ImportaMovimentoView> FUi;
    TTarefaSegundoPlano *FTarefa = nullptr;
    TZNFrmProgress *FProgresso = nullptr;
    std::unique_ptr<TImportacaoExecucao> FExecucao;
    // Written by the run's thread, read here after it ended.
    std::shared_ptr<TResultadoImportacao> FResultado;
    QString FTipoTransacao;
    bool FInicializado = false;
};

}  // namespace vela
