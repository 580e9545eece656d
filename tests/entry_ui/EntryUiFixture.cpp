/*
 * Opens the main window on a freshly registered operator, docks screens by node text and reads
 * stored figures by direct query, so tests can check the tables independently of the screen.
 */
#include "EntryUiFixture.h"

#include "db/ZNData.h"

namespace vela::test {

void EntryUiTest::Abrir(const TPerfilRegistro &perfil)
{
    Ativar();
    AbrirRegistro(Operadora(perfil));
    // A fatal assertion leaves only the function it fails in, so a failed opening must be tested
    // for here.
    if (!HasFatalFailure())
        window->show();
}

QWidget *EntryUiTest::No(const QString &text)
{
    // ASSERT_TRUE needs a void function; after a failed selection the current view is still
    // returned, so callers check its type.
    EXPECT_TRUE(window->SelecionarNo(text)) << text.toStdString();
    return window->CurrentView();
}

qint64 EntryUiTest::TotalItem(const QString &item, const char *column, int tipo, int segmentacao)
{
    // A column name cannot be bound, so it is joined into the text.
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select ") + QString::fromLatin1(column) +
            QStringLiteral(" from assistencial where id_operadora = :pop and id_trimestre = :ptri and "
                           "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pitem"),
        {{QStringLiteral("pop"), kRegistro},
         {QStringLiteral("ptri"), kTrimestre},
         {QStringLiteral("ptipo"), tipo},
         {QStringLiteral("pseg"), segmentacao},
         {QStringLiteral("pitem"), item}});
    // Cents are lost: 1500.50 gives 1501.
    return value.isNull() ? -1 : qRound64(value.toDouble());
}

int EntryUiTest::LinhasMovimento()
{
    // No item filter: ancestors' rows count too.
    return ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where id_operadora = :pop and "
                                         "id_trimestre = :ptri"),
                          {{QStringLiteral("pop"), kRegistro}, {QStringLiteral("ptri"), kTrimestre}})
        .toInt();
}

}  // namespace vela::test
