#pragma once
// Rules of an operator registration: default values and the alert list of its checks.
#include "db/OperadoraModel.h"
#include "framework/AlertList.h"

namespace vela {

class TOperadoraBaseBLL {
public:
    virtual ~TOperadoraBaseBLL() = default;
    virtual void GetDefaultValues(TOperadoraModel &model) const {}
    TZNAlertList &Alerts() { return FAlerts; }
    const TZNAlertList &Alerts() const { return FAlerts; }

protected:
    TZNAlertList FAlerts;
};

class TOperadoraBLL : public TOperadoraBaseBLL {
public:
    // A new registration is a medical-hospital plan reported nationally aggregated.
    void GetDefaultValues(TOperadoraModel &model) const override;
};

}  // namespace vela
