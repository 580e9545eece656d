#include "EntryUiFixture.h"

#include "common_ui/MensagensGravadas.h"
#include "common_ui/AbrirRegistro.h"

#include "app/Startup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "operators/RegrasOperadora.h"

#include <QAction>
#include <QDate>
#include <QTreeWidget>

namespace vela::test {

void EntryUiTest::SetUp()
{
    RegisterViews();
    TSessao::Instance().Fechar();
    TMainView::SetSelecaoHandler([](QWidget *) { return TResultadoSelecao{}; });
}

void EntryUiTest::TearDown()
{
    window.reset();
    TMainView::SetSelecaoHandler({});
    TZNDialogSeam::SetDialogHandler({});
    if (TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection())
        connection->Disconnect();
}

void EntryUiTest::Abrir(const TPerfilRegistro &perfil)
{
    window = std::make_unique<TMainView>();
    window->resize(1200, 760);
    window->FormActivate();

    TOperadoraDeTeste operadora(kRegistro, kTrimestre, QDate(2015, 1, 10));
    // Above 99,999 beneficiaries an operator enters its movement per UF.
    operadora.beneficiarios = perfil.porUF ? 150000 : 1000;
    operadora.apontamento = perfil.porUF ? RegrasOperadora::kPorUF : RegrasOperadora::kAgregadaNacional;
    operadora.segmentacoes.clear();
    for (auto it = perfil.segmentacoes.cbegin(); it != perfil.segmentacoes.cend(); ++it)
        operadora.segmentacoes[it.key()] = it.value();
    RegistrarOperadora(operadora);

    ASSERT_TRUE(AbrirRegistro(*window, kRegistro, kTrimestre));
    window->show();
    TZNDialogSeam::ClearRecords();
}

QWidget *EntryUiTest::No(const QString &text)
{
    EXPECT_TRUE(window->SelecionarNo(text)) << text.toStdString();
    return window->CurrentView();
}

QStringList EntryUiTest::Mensagens() { return MensagensGravadas(); }

QStringList EntryUiTest::Titulos() { return TitulosGravados(); }

qint64 EntryUiTest::TotalItem(const QString &item, const char *column, int tipo, int segmentacao)
{
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select ") + QString::fromLatin1(column) +
            QStringLiteral(" from assistencial where id_operadora = :pop and id_trimestre = :ptri and "
                           "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pitem"),
        {{QStringLiteral("pop"), kRegistro},
         {QStringLiteral("ptri"), kTrimestre},
         {QStringLiteral("ptipo"), tipo},
         {QStringLiteral("pseg"), segmentacao},
         {QStringLiteral("pitem"), item}});
    return value.isNull() ? -1 : qRound64(value.toDouble());
}

int EntryUiTest::LinhasMovimento()
{
    return ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where id_operadora = :pop and "
                                         "id_trimestre = :ptri"),
                          {{QStringLiteral("pop"), kRegistro}, {QStringLiteral("ptri"), kTrimestre}})
        .toInt();
}

}  // namespace vela::test
