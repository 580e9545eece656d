#pragma once
// "Gerar o Arquivo XML": the SIP file of the open registration. Shows the segmentations it
// declared, proposes the folder and the next sequence number, validates the movement first
// (unless the option says not to), writes the file in the generation window, checks it
// against the schema when asked, and offers the submission page. It stays open, so several
// files can be made in a row.
#include "framework/ui/ZNForms.h"
#include "submission/GeraXmlDialogo.h"

#include <QUrl>
#include <memory>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace Ui {
class GeraXmlView;
}

namespace vela {

class TGeraXmlView : public TZNfrmDialogWH {
    Q_OBJECT
public:
    explicit TGeraXmlView(QWidget *parent = nullptr);
    ~TGeraXmlView() override;

    // The button that puts the next free sequence number in the field.
    void BtnGetUltimoSequencialClick();
    // The folder button.
    void EscolherPasta();

    // The file written by the last generation (empty when none) and the page opened after it.
    const QString &UltimoArquivo() const { return FUltimoArquivo; }
    const QUrl &PaginaAberta() const { return FPaginaAberta; }

    QTableWidget *Grid() const;
    QLineEdit *Pasta() const;
    QSpinBox *Sequencial() const;
    QToolButton *BotaoPasta() const;
    QToolButton *BotaoSequencial() const;
    QCheckBox *ValidarXML() const;
    QCheckBox *EnviarXML() const;

public slots:
    // OK: generates; the dialog stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PreencherReferencia();
    bool ValidarMovimento();
    void ValidarArquivo(const QString &arquivo);
    void OferecerPaginaEnvio(const QString &arquivo);

    std::unique_ptr<Ui::GeraXmlView> FUi;
    TGeraXmlDialogo FDialogo;
    QString FUltimoArquivo;
    QUrl FPaginaAberta;
    bool FPreparado = false;
};

}  // namespace vela
