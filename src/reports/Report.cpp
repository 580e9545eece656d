/*
 * Holds what a report needs before it has pages, and gives itself to a TReportLayout when Prepare
 * is called. Variables go through one key form, trimmed and in lower case, on writing and on
 * reading alike, so any new access to FVariables must apply it too.
 */
#include "reports/Report.h"

#include "framework/ZNApplication.h"
#include "reports/ReportLayout.h"

namespace vela {

TReport::TReport(TReportDefinition definition, TReportTable data)
    : FDefinition(std::move(definition)), FData(std::move(data))
{
}

void TReport::SetVariable(const QString &name, const QVariant &value)
{
    FVariables.insert(name.trimmed().toLower(), value);
}

// Tells a variable set to an empty value from one never set; Variable returns an invalid QVariant
// for the latter.
bool TReport::HasVariable(const QString &name) const { return FVariables.contains(name.trimmed().toLower()); }

QVariant TReport::Variable(const QString &name) const { return FVariables.value(name.trimmed().toLower()); }

void TReport::SetHeaderVariables(const QString &title, const QString &nomeOperadora)
{
    const TZNApplication &application = TZNApplication::GetInstance();
    SetVariable(QStringLiteral("varTituloRelatorio"), title);
    SetVariable(QStringLiteral("varNomeAplicativo"), application.ProductName());
    SetVariable(QStringLiteral("varVersaoAplicativo"), application.ProductVersion());
    SetVariable(QStringLiteral("varOperadora"), nomeOperadora);
}

QString TReport::Title() const
{
    if (!FTitle.isEmpty())
        return FTitle;
    // The first name that exists wins, even with an empty value: lblTituloRelatorio is read only
    // when varTituloRelatorio was never set.
    for (const QString &name : {QStringLiteral("varTituloRelatorio"), QStringLiteral("lblTituloRelatorio")}) {
        if (HasVariable(name))
            return Variable(name).toString();
    }
    return QString();
}

// Without a set time each call reads the clock again, so two calls may differ; SetPrintTime fixes
// the moment.
QDateTime TReport::PrintTime() const { return FPrintTime.isValid() ? FPrintTime : QDateTime::currentDateTime(); }

TReportDocument TReport::Prepare() const { return TReportLayout(*this).Run(); }

}  // namespace vela
