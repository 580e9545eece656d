#include "EntryUiFixture.h"

#include "app/Startup.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "operators/CompetenciaEdit.h"
#include "operators/RegrasOperadora.h"
#include "operators/SelOperadoraCompetencia.h"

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

    TCompetenciaEdit edit;
    edit.Carregar(TChaveRegistro{}, QDate(2015, 1, 10));
    TOperadoraModel &model = edit.Model();
    model.Id_Trimestre = kTrimestre;
    model.Id_Operadora = kRegistro;
    model.CNPJ = QStringLiteral("11222333000181");
    model.Nome = QStringLiteral("Saúde Boa Ltda");
    // Above 99,999 beneficiaries an operator enters its movement per UF.
    model.Quantidade_Beneficiarios = perfil.porUF ? 150000 : 1000;
    model.Tipo_Apontamento = perfil.porUF ? RegrasOperadora::kPorUF : RegrasOperadora::kAgregadaNacional;
    for (auto it = perfil.segmentacoes.cbegin(); it != perfil.segmentacoes.cend(); ++it) {
        RegrasOperadora::MarcarContratacao(model, it.key(), true);
        for (int segmentacao = 1; segmentacao <= 4; ++segmentacao)
            RegrasOperadora::MarcarSegmentacao(model, it.key(), segmentacao,
                                               it.value().at(segmentacao - 1) == QLatin1Char('S'));
    }
    ASSERT_TRUE(edit.Verificar()) << edit.Alertas().ToStringMessage().toStdString();
    edit.SalvarNovo();

    TMainView::SetSelecaoHandler([](QWidget *) {
        TSelOperadoraCompetencia().Selecionar({kRegistro, QString(), kTrimestre, QString()});
        return TResultadoSelecao{true, false};
    });
    window->Action(QStringLiteral("acSelecionarPeriodo"))->trigger();
    ASSERT_TRUE(window->TrimestreAberto());
    window->show();
    TZNDialogSeam::ClearRecords();
}

QWidget *EntryUiTest::No(const QString &text)
{
    EXPECT_TRUE(window->SelecionarNo(text)) << text.toStdString();
    return window->CurrentView();
}

QStringList EntryUiTest::Mensagens()
{
    QStringList texts;
    for (const TMessageRecord &record : TZNDialogSeam::Messages())
        texts << record.text;
    return texts;
}

QStringList EntryUiTest::Titulos()
{
    QStringList captions;
    for (const TMessageRecord &record : TZNDialogSeam::Messages())
        captions << record.caption;
    return captions;
}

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
