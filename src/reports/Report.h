#pragma once
// A report ready to prepare: its template, its data table and its named variables
// (varTituloRelatorio, varNomeAplicativo, varVersaoAplicativo, varOperadora ...).
#include "reports/ReportDefinition.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTable.h"

#include <QDateTime>
#include <QVariantMap>

namespace vela {

class TReport {
public:
    TReport() = default;
    TReport(TReportDefinition definition, TReportTable data);

    TReportDefinition &Definition() { return FDefinition; }
    const TReportDefinition &Definition() const { return FDefinition; }
    TReportTable &Data() { return FData; }
    const TReportTable &Data() const { return FData; }

    // Variable names are matched ignoring case.
    void SetVariable(const QString &name, const QVariant &value);
    bool HasVariable(const QString &name) const;
    QVariant Variable(const QString &name) const;

    // The variables every report header shows: varNomeAplicativo and varVersaoAplicativo
    // (the product), varOperadora (the operator's name, empty when none) and
    // varTituloRelatorio.
    void SetHeaderVariables(const QString &title, const QString &nomeOperadora);

    // The title given to files (PDF properties, HTML page title): the one set here, or else
    // the variable varTituloRelatorio or lblTituloRelatorio.
    void SetTitle(const QString &title) { FTitle = title; }
    QString Title() const;

    // The moment printed as [Date] and [Time]; the current time when never set.
    void SetPrintTime(const QDateTime &moment) { FPrintTime = moment; }
    QDateTime PrintTime() const;

    // One layout pass over the data; raises vela::Error on a template fault.
    TReportDocument Prepare() const;

private:
    TReportDefinition FDefinition;
    TReportTable FData;
    QVariantMap FVariables;  // keys in lower case
    QDateTime FPrintTime;
    QString FTitle;
};

}  // namespace vela
