#include "common_ui/ValidacaoUiFixture.h"

#include "common_ui/AbrirRegistro.h"
#include "common_ui/MensagensGravadas.h"

#include "app/Startup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "framework/ui/ZNViewRouter.h"
#include "import/ImportacaoExecucao.h"
#include "operators/RegrasOperadora.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QTest>

namespace vela::test {

void ValidacaoUiTest::SetUp()
{
    RegisterViews();
    TSessao::Instance().Fechar();
    TMainView::SetSelecaoHandler([](QWidget *) { return TResultadoSelecao{}; });
    TZNDialogSeam::SetDialogHandler([this](QDialog &dialog) {
        auto handler = FHandlers.constFind(dialog.objectName());
        if (handler == FHandlers.constEnd())
            handler = FHandlers.constFind(TZNViewRouter::ClassNameOf(dialog.metaObject()->className()));
        return handler != FHandlers.constEnd() ? (*handler)(dialog) : Aguardar(dialog);
    });
}

void ValidacaoUiTest::TearDown()
{
    window.reset();
    TMainView::SetSelecaoHandler({});
    TZNDialogSeam::SetDialogHandler({});
    if (TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection())
        connection->Disconnect();
}

int ValidacaoUiTest::Aguardar(QDialog &dialog)
{
    dialog.setResult(-1);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 120000))
        << dialog.objectName().toStdString();
    return dialog.result();
}

void ValidacaoUiTest::Abrir(const QStringList &movimento, const QList<int> &contratacoes)
{
    window = std::make_unique<TMainView>();
    window->resize(1200, 760);
    window->FormActivate();

    TOperadoraDeTeste operadora(kRegistroUi, kTrimestreUi, QDate(2015, 1, 10));
    operadora.beneficiarios = 150000;
    operadora.apontamento = RegrasOperadora::kPorUF;
    operadora.segmentacoes.clear();
    for (const int tipo : contratacoes)
        operadora.segmentacoes[tipo] = QStringLiteral("SNNN");
    RegistrarOperadora(operadora);

    ASSERT_TRUE(AbrirRegistro(*window, kRegistroUi, kTrimestreUi));

    const QString arquivo = home.Path(QStringLiteral("movimento.txt"));
    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(movimento.join(QStringLiteral("\r\n")).toUtf8());
    file.close();
    TImportacaoExecucao importacao(TSessao::Instance().Chave(), {arquivo});
    ASSERT_EQ(importacao.Executar(), TResultadoImportacao::Concluida);
    window->show();
    TZNDialogSeam::ClearRecords();
}

QStringList ValidacaoUiTest::Mensagens() { return MensagensGravadas(); }

QStringList ValidacaoUiTest::Titulos() { return TitulosGravados(); }

}  // namespace vela::test
