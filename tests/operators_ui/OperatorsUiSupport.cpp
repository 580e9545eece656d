/*
 * Prepares a fresh data file, an empty session and a clean dialog seam for each operator screen
 * test, and offers helpers to register data, count rows and save pictures.
 */
#include "OperatorsUiSupport.h"

#include "common_ui/MensagensGravadas.h"

#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "operators/ui/OperatorViews.h"
#include "sip/CriarTrimestre.h"
#include "db/Sessao.h"

#include <QApplication>
#include <QFileInfo>

namespace vela::test {

void OperatorScreenTest::SetUp()
{
    OpenFreshDataFile();
    Abrir(QString(), QString());
    RegistrarViewsOperadora();
    // Records are cleared last, so the exact message counts in the tests cover their own actions
    // only.
    TZNDialogSeam::ClearRecords();
    TZNDialogSeam::SetDialogHandler({});
}

void OperatorScreenTest::TearDown()
{
    // A handler may capture a test's locals by reference, so it must not outlive that test.
    TZNDialogSeam::SetDialogHandler({});
    DataFileTest::TearDown();
}

void OperatorScreenTest::Abrir(const QString &operadora, const QString &trimestre)
{
    TSessao::Instance().Abrir({operadora, trimestre});
}

void OperatorScreenTest::Registrar(const QString &operadora, const QString &trimestre, const QString &nome,
                                   bool estrutura, const QString &cnpj)
{
    InserirOperadora(operadora, trimestre, nome, cnpj);
    if (estrutura)
        TVELALib::CriarTrimestre(operadora, trimestre);
}

qint64 OperatorScreenTest::Contar(const QString &sql, const QVariantMap &params)
{
    return ZNData::Scalar(sql, params).toLongLong();
}

QStringList OperatorScreenTest::Mensagens() { return MensagensGravadas(); }

void SalvarTela(QWidget &widget, const QString &name)
{
    widget.show();
    QApplication::processEvents();
    // A file that was not written has size 0, so this catches a failed save too.
    EXPECT_TRUE(QFileInfo(SaveScreen(&widget, name)).size() > 0) << name.toStdString();
}

}  // namespace vela::test
