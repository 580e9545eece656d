#pragma once
// "Validar arquivo XML gerado": checks a chosen file against the schema of its extension and,
// for a SIP message, what no schema can say; the check runs on a thread of its own while a
// progress window waits, can be cancelled, and every error is listed with its line and column
// in the alert dialog.
#include "framework/AlertList.h"
#include "framework/ui/ZNForms.h"
#include "submission/KRValidaXMLModel.h"

#include <QStringList>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace Ui {
class KRFrmValidaXML;
}

namespace vela {

class TPerguntaCancelamento;
class TZNFrmProgress;

class TKRFrmValidaXML : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TKRFrmValidaXML(QWidget *parent = nullptr);
    ~TKRFrmValidaXML() override;

    void AddArquivo(const QString &path);
    void AddListaArquivo(const QStringList &paths);
    void AddSchema(const QString &location);
    void AddSchema(const QString &location, const QString &nameSpace, const QString &complement,
                   const QString &extension);
    // Close the window after a validation.
    bool FecharFormTerminado = false;

    // "&Validar": true when the file passed.
    bool Validar();
    // Asks and, on Yes, stops the running check.
    void CancelarValidacao();
    // The file chosen in the list (empty when none).
    QString ArquivoSelecionado() const;
    // Lets the user pick a file made elsewhere and adds it, selected.
    void EscolherArquivo();

    const TZNAlertList &Alertas() const { return FAlertList; }
    bool UsuarioCancelou() const { return FUserCanceled; }
    QCheckBox *PrimeiroErro() const;
    QList<QRadioButton *> Arquivos() const;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRadioButton *AdicionarOpcao(const QString &path);
    void Legendas();
    bool Executar(const QString &arquivo);
    void Mostrar(bool valido);

    std::unique_ptr<Ui::KRFrmValidaXML> FUi;
    QButtonGroup *FGrupo;
    std::vector<TKRValidaXMLModel> FListXMLSchemas;
    QStringList FArquivos;
    TZNAlertList FAlertList;
    bool FUserCanceled = false;
    // The check running now, asked to stop on cancel.
    std::function<void()> FInterromper;
    TZNFrmProgress *FProgresso = nullptr;
    TPerguntaCancelamento *FPergunta = nullptr;
};

}  // namespace vela
