/*
 * Passes the progress record to observers in the order they registered. The list exists only while
 * it holds one, which is what HasObserverList() reports.
 */
#include "framework/Subject.h"

#include <algorithm>

namespace vela {

void TSubject::AddObserver(IObserver *observer)
{
    if (!observer)
        return;
    if (!FObserverList)
        FObserverList = std::make_unique<std::vector<IObserver *>>();
    if (std::find(FObserverList->begin(), FObserverList->end(), observer) == FObserverList->end())
        FObserverList->push_back(observer);
}

// The list keeps plain pointers and owns nothing, so an observer has to be removed before it is
// destroyed.
void TSubject::DeleteObserver(IObserver *observer)
{
    if (!FObserverList)
        return;
    std::erase(*FObserverList, observer);
    if (FObserverList->empty())
        FObserverList.reset();
}

IObserver *TSubject::GetObserver() const
{
    return FObserverList && !FObserverList->empty() ? FObserverList->front() : nullptr;
}

void TSubject::NotifyObservers()
{
    if (!FObserverList)
        return;
    // Copy: an observer may unregister itself while being notified.
    const std::vector<IObserver *> observers = *FObserverList;
    // An observer removed during the round is still called from the copy, so it must live until
    // the round ends.
    for (IObserver *observer : observers) {
        observer->Update(*this);
        FSubjectInfo.UserCanceled = observer->UserCanceled();
    }
}

}  // namespace vela
