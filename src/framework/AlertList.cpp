/*
 * Collects alerts and keeps the error and warning counts in step with them. The text overloads
 * build an alert through Add, and every insertion ends in the AddAlert that takes ownership, the
 * one place where the counters grow. Copying goes the same way, so a copied list counts its alerts
 * anew.
 */
#include "framework/AlertList.h"

#include "framework/Errors.h"
#include "framework/ZNString.h"

namespace vela {

// The alerts are held by unique_ptr, so a copy needs new alert objects, which AddAlertList makes.
TZNAlertList::TZNAlertList(const TZNAlertList &other) { AddAlertList(other); }

TZNAlertList &TZNAlertList::operator=(const TZNAlertList &other)
{
    // Assigning a list to itself would otherwise clear the alerts it is about to copy.
    if (this != &other) {
        Clear();
        AddAlertList(other);
    }
    return *this;
}

void TZNAlertList::AddAlert(std::unique_ptr<TZNAlert> alert)
{
    // A null alert is ignored, so the list never holds one and its readers may dereference each
    // entry.
    if (!alert)
        return;
    if (alert->FAlertType == TAlertType::atError) {
        FHasError = true;
        ++FErrorsCount;
    } else {
        ++FWarningsCount;
    }
    FAlerts.push_back(std::move(alert));
}

void TZNAlertList::Add(TAlertType type, const QString &text, const QString &moviment)
{
    auto alert = std::make_unique<TZNAlert>();
    alert->FAlertType = type;
    alert->FText = text;
    alert->FMoviment = moviment;
    AddAlert(std::move(alert));
}

void TZNAlertList::AddAlert(const QString &text, const QString &moviment) { Add(TAlertType::atError, text, moviment); }

void TZNAlertList::AddError(const QString &text, const QString &moviment) { Add(TAlertType::atError, text, moviment); }

void TZNAlertList::AddWarning(const QString &text, const QString &moviment)
{
    Add(TAlertType::atWarning, text, moviment);
}

void TZNAlertList::AddError(const QString &MsgErro, const QString &Competencia, const QList<double> &Valores,
                            const QStringList &ArrayDescricaoCampo)
{
    static const QString amountMask = QStringLiteral("###,###,###,###,##0.00");
    QString text = MsgErro + kLineBreak + QStringLiteral("Competência: ") +
                   ZNString::FormatMask(Competencia, TFormatMask::fmTrimestre);
    // The amounts are added only with at least one value and a non-empty first description. A
    // missing second value shows as zero and a missing second description as empty text, because
    // value() returns a default beyond the end.
    if (!Valores.isEmpty() && !ArrayDescricaoCampo.isEmpty() && !ArrayDescricaoCampo.first().isEmpty()) {
        text += QString(5, QLatin1Char(' ')) + ArrayDescricaoCampo.value(0) + QStringLiteral(": ") +
                ZNNumber::FormatFloat(amountMask, Valores.value(0)) + QString(3, QLatin1Char(' ')) +
                ArrayDescricaoCampo.value(1) + QStringLiteral(": ") +
                ZNNumber::FormatFloat(amountMask, Valores.value(1));
    }
    AddError(text);
}

void TZNAlertList::AddAlertList(const TZNAlertList &other)
{
    for (const auto &alert : other.FAlerts)
        AddAlert(std::make_unique<TZNAlert>(*alert));
}

// Counters and error flag must be reset together with the alerts they describe.
void TZNAlertList::Clear()
{
    FAlerts.clear();
    FErrorsCount = 0;
    FWarningsCount = 0;
    FHasError = false;
}

QString TZNAlertList::ToStringMessage() const
{
    QString text;
    for (const auto &alert : FAlerts)
        text += alert->FText + kLineBreak;
    return text;
}

}  // namespace vela
