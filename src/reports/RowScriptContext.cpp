/*
 * Gives a script that runs before a detail row that row's data, the report's variables and the
 * band's elements. The report, band and state are held by reference and must outlive the context;
 * an unknown element name throws.
 */
#include "reports/RowScriptContext.h"

#include "framework/Errors.h"
#include "reports/Report.h"

namespace vela {

TRowScriptContext::TRowScriptContext(const TReport &report, TReportBand &detail, QVariantMap &state, int row)
    : FReport(report), FDetail(detail), FState(state), FRow(row)
{
}

QVariant TRowScriptContext::Value(const QString &field) const { return FReport.Data().Value(FRow, field); }

QVariant TRowScriptContext::Variable(const QString &name) const { return FReport.Variable(name); }

TReportElement &TRowScriptContext::Element(const QString &name)
{
    TReportElement *element = FDetail.Find(name);
    if (!element)
        throw Error(QStringLiteral("Objeto não encontrado no relatório: ") + name);
    return *element;
}

}  // namespace vela
