#include "ImportUiFixture.h"

#include "common/RetratoMovimento.h"
#include "common_ui/AbrirRegistro.h"
#include "common_ui/MensagensGravadas.h"

#include "app/Startup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ui/ZNFrmProgress.h"
#include "import/ui/ImportaMovimentoView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace vela::test {
namespace {

void Registrar() { RegistrarOperadora(TOperadoraDeTeste(kRegistro, kTrimestre)); }

}  // namespace

void ImportUiTest::SetUp()
{
    TSessao::Instance().Fechar();
    // As the program does at start: the screens are known to the router by name.
    RegisterViews();
    TMainView::SetSelecaoHandler([](QWidget *) {
        TResultadoSelecao result;
        TSessao::Instance().Selecionar({kRegistro, kTrimestre});
        result.ok = true;
        return result;
    });
    window = std::make_unique<TMainView>();
    window->resize(1100, 700);
    window->FormActivate();
    ASSERT_TRUE(window->BancoAberto());
    Registrar();
    ASSERT_TRUE(AbrirRegistro(*window, kRegistro, kTrimestre));
    const QString apontamento =
        ZNData::Scalar(QStringLiteral("select tipo_apontamento from operadora where id_operadora = :po"),
                       {{QStringLiteral("po"), kRegistro}})
            .toString();
    FUF = apontamento.startsWith(QLatin1Char('A'), Qt::CaseInsensitive) ? QStringLiteral("NC") : QStringLiteral("SP");
    TZNDialogSeam::ClearRecords();
}

void ImportUiTest::TearDown()
{
    TZNDialogSeam::SetDialogHandler({});
    TImportaMovimentoView::SetAbrirEndereco({});
    window.reset();
    TMainView::SetSelecaoHandler({});
    if (TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection())
        connection->Disconnect();
}

QString ImportUiTest::Arquivo(const QString &nome, const QByteArray &bytes) const
{
    const QString path = home.Path(nome);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

void ImportUiTest::Importar(const Roteiro &roteiro)
{
    TZNDialogSeam::SetDialogHandler([this, roteiro](QDialog &dialog) {
        if (auto *wizard = dynamic_cast<TImportaMovimentoView *>(&dialog)) {
            wizard->show();
            roteiro(*wizard);
            resultado = wizard->result();
            wizard->hide();
            return resultado;
        }
        return outros ? outros(dialog) : int(QDialog::Rejected);
    });
    window->Action(QStringLiteral("acImportaDados"))->trigger();
}

int ImportUiTest::Selecionar(TImportaMovimentoView &wizard, bool xml, const QString &caminho)
{
    (xml ? Filho<QRadioButton>(wizard, "rbtXML") : Filho<QRadioButton>(wizard, "rbtCSV"))->click();
    wizard.next();
    Filho<QLineEdit>(wizard, "edtPath")->setText(caminho);
    wizard.next();
    return wizard.currentId();
}

bool ImportUiTest::Esperar(const std::function<bool()> &condicao, int timeoutMs)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

bool ImportUiTest::Concluir(TImportaMovimentoView &wizard, int timeoutMs)
{
    bool terminou = false;
    const auto conexao =
        QObject::connect(&wizard, &TImportaMovimentoView::ExecucaoTerminada, &wizard, [&terminou] { terminou = true; });
    wizard.button(QWizard::FinishButton)->click();
    const bool ok = Esperar([&terminou] { return terminou; }, timeoutMs);
    QObject::disconnect(conexao);
    return ok;
}

std::map<QString, QString> ImportUiTest::Retrato() { return RetratoDoMovimento(); }

QStringList ImportUiTest::Mensagens() { return MensagensGravadas(); }

QStringList ImportUiTest::Titulos() { return TitulosGravados(); }

}  // namespace vela::test
