#pragma once
// Shared by the operator screens' tests: a data file with registrations, the seam for
// message boxes and modal dialogs, and the screens' pictures.
#include "common/TestSupport.h"
#include "framework/ui/ZNWindows.h"

#include <QString>
#include <QWidget>

namespace vela::test {

class OperatorScreenTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens (or forgets, with empty texts) an operator and quarter.
    static void Abrir(const QString &operadora, const QString &trimestre);
    // A registration (with its item structure when asked): individual plans, ambulatorial.
    static void Registrar(const QString &operadora, const QString &trimestre, const QString &nome,
                          bool estrutura = false, const QString &cnpj = QStringLiteral("11222333000181"));
    static qint64 Contar(const QString &sql, const QVariantMap &params = {});
    // The texts of the message boxes shown so far.
    static QStringList Mensagens();

    TZNDialogSeamScope seam;
};

// Shows the widget and saves its picture as <build>/screens/<name>.png.
void SalvarTela(QWidget &widget, const QString &name);

}  // namespace vela::test
