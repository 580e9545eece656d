#pragma once
// A list of errors and warnings collected by a check that can find several problems.
#include <QString>
#include <QStringList>
#include <QList>
#include <memory>
#include <vector>

namespace vela {

enum class TAlertType { atError = 0, atWarning = 1 };

struct TZNAlert {
    QString FAlertID = QStringLiteral("0");
    TAlertType FAlertType = TAlertType::atError;
    QString FText;
    QString FField;
    QString FSolution;
    QString FContent;
    QString FMoviment;
};

class TZNAlertList {
public:
    TZNAlertList() = default;
    TZNAlertList(const TZNAlertList &other);
    TZNAlertList &operator=(const TZNAlertList &other);
    TZNAlertList(TZNAlertList &&) = default;
    TZNAlertList &operator=(TZNAlertList &&) = default;

    void AddAlert(std::unique_ptr<TZNAlert> alert);
    void AddAlert(const QString &text, const QString &moviment = {});
    void AddError(const QString &text, const QString &moviment = {});
    void AddWarning(const QString &text, const QString &moviment = {});
    // Reports two amounts that should agree: the message, a line break, "Competência: "
    // and the quarter, then (with values and a first description) both amounts.
    void AddError(const QString &MsgErro, const QString &Competencia, const QList<double> &Valores,
                  const QStringList &ArrayDescricaoCampo);
    void AddAlertList(const TZNAlertList &other);
    void Clear();

    int Count() const { return static_cast<int>(FAlerts.size()); }
    int GetErrorsCount() const { return FErrorsCount; }
    int GetWarningsCount() const { return FWarningsCount; }
    bool HasError() const { return FHasError; }
    const std::vector<std::unique_ptr<TZNAlert>> &GetAlertList() const { return FAlerts; }
    const TZNAlert &At(int index) const { return *FAlerts.at(static_cast<size_t>(index)); }
    // Every alert's text followed by "\r\n".
    QString ToStringMessage() const;

private:
    void Add(TAlertType type, const QString &text, const QString &moviment);

    std::vector<std::unique_ptr<TZNAlert>> FAlerts;
    int FErrorsCount = 0;
    int FWarningsCount = 0;
    bool FHasError = false;
};

}  // namespace vela
