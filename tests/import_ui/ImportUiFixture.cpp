/*
 * Steps the modal import wizard from inside its own run. Importar stores a handler in `roteiro`
 * and then fires the command; the handler passes the wizard to the test's steps, sends other
 * dialogs to `outros` and leaves the wizard's result in `resultado`. Selecionar and Concluir are
 * the shared steps, called while the wizard is up.
 */
#include "ImportUiFixture.h"

#include "common/RetratoMovimento.h"

#include "import/ui/ImportaMovimentoView.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vela::test {

void ImportUiTest::TearDown()
{
    // The setter is static, so a callback left here would outlive the test.
    TImportaMovimentoView::SetAbrirEndereco({});
    JanelaRegistradaTest::TearDown();
}

QString ImportUiTest::Arquivo(const QString &nome, const QByteArray &bytes) const
{
    const QString path = home.Path(nome);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

void ImportUiTest::Importar(const Roteiro &passos)
{
    // `passos` is captured by value because `roteiro` still holds the handler after Importar has
    // returned.
    roteiro = [this, passos](QDialog &dialog) {
        if (auto *wizard = dynamic_cast<TImportaMovimentoView *>(&dialog)) {
            wizard->show();
            passos(*wizard);
            resultado = wizard->result();
            wizard->hide();
            return resultado;
        }
        return outros ? outros(dialog) : int(QDialog::Rejected);
    };
    Comando("acImportaDados");
}

int ImportUiTest::Selecionar(TImportaMovimentoView &wizard, bool xml, const QString &caminho)
{
    (xml ? Controle<QRadioButton>(wizard, "rbtXML") : Controle<QRadioButton>(wizard, "rbtCSV"))->click();
    wizard.next();
    Controle<QLineEdit>(wizard, "edtPath")->setText(caminho);
    wizard.next();
    return wizard.currentId();
}

bool ImportUiTest::Concluir(TImportaMovimentoView &wizard, int timeoutMs)
{
    bool terminou = false;
    // Connected before the click, so that a run ending within it is still noticed.
    const auto conexao =
        QObject::connect(&wizard, &TImportaMovimentoView::ExecucaoTerminada, &wizard, [&terminou] { terminou = true; });
    wizard.button(QWizard::FinishButton)->click();
    const bool ok = Esperar([&terminou] { return terminou; }, timeoutMs);
    // The slot writes to a local, so it must go before returning, after a timeout too.
    QObject::disconnect(conexao);
    return ok;
}

std::map<QString, QString> ImportUiTest::Retrato() { return RetratoDoMovimento(); }

}  // namespace vela::test
