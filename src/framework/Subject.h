#pragma once
// Observable long operations: the operation holds a progress record and notifies its
// observers, which show it and answer whether the user asked to cancel.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace vela {

struct TSubjectInfo {
    qint32 Max = 0;
    qint32 Position = 0;
    quint32 GlobalMax = 0;
    qint32 GlobalPosition = 0;
    bool UserCanceled = false;
    QString VarText;
};

class TSubject;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void Update(const TSubject &subject) = 0;
    virtual bool UserCanceled() = 0;
};

class TSubject {
public:
    virtual ~TSubject() = default;

    // Ignored when the observer is already registered.
    void AddObserver(IObserver *observer);
    void DeleteObserver(IObserver *observer);
    IObserver *GetObserver() const;
    // Calls each observer's Update, then stores its cancel answer (the last one counts).
    void NotifyObservers();
    bool HasObserverList() const { return FObserverList != nullptr; }

    TSubjectInfo FSubjectInfo;

private:
    std::unique_ptr<std::vector<IObserver *>> FObserverList;
};

}  // namespace vela
