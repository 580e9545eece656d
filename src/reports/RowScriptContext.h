#pragma once
// What a row script sees before a detail row: the row's fields, the report variables, the
// detail band's elements (changes persist over rows) and values the script keeps between rows.
#include "reports/ReportDefinition.h"

#include <QVariantMap>

namespace vela {

class TReport;

class TRowScriptContext {
public:
    TRowScriptContext(const TReport &report, TReportBand &detail, QVariantMap &state, int row);

    int Row() const { return FRow; }
    QVariant Value(const QString &field) const;
    QVariant Variable(const QString &name) const;
    // Raises vela::Error when the detail band has no element of that name.
    TReportElement &Element(const QString &name);
    QVariant State(const QString &name) const { return FState.value(name); }
    void SetState(const QString &name, const QVariant &value) { FState.insert(name, value); }

private:
    const TReport &FReport;
    TReportBand &FDetail;
    QVariantMap &FState;
    int FRow;
};

}  // namespace vela
