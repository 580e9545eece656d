/*
 * Exercises how TSubject hands its FSubjectInfo record to observers and takes back their cancel
 * answer. A recording observer counts its updates, copies the position and text it is shown, and
 * answers UserCanceled with a fixed value, which NotifyObservers leaves in the record. The tests
 * cover a double registration, the removal of the last observer and two observers that disagree.
 */
#include "framework/Subject.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

class RecordingObserver : public IObserver {
public:
    explicit RecordingObserver(bool cancel = false) : cancel(cancel) {}
    void Update(const TSubject &subject) override
    {
        ++updates;
        lastPosition = subject.FSubjectInfo.Position;
        lastText = subject.FSubjectInfo.VarText;
    }
    bool UserCanceled() override { return cancel; }

    bool cancel;
    int updates = 0;
    int lastPosition = -1;
    QString lastText;
};

}  // namespace

TEST(Subject, AnObserverIsRegisteredOnce)
{
    TSubject subject;
    RecordingObserver observer;
    subject.AddObserver(&observer);
    // The repeated registration is ignored; a second entry would make the single notification
    // count two updates.
    subject.AddObserver(&observer);
    subject.FSubjectInfo.Position = 7;
    subject.FSubjectInfo.VarText = QStringLiteral("Lendo");
    subject.NotifyObservers();
    EXPECT_EQ(observer.updates, 1);
    EXPECT_EQ(observer.lastPosition, 7);
    EXPECT_EQ(observer.lastText, QStringLiteral("Lendo"));
    EXPECT_EQ(subject.GetObserver(), &observer);
}

TEST(Subject, RemovingTheLastObserverReleasesTheList)
{
    TSubject subject;
    RecordingObserver observer(true);
    subject.AddObserver(&observer);
    subject.NotifyObservers();
    EXPECT_TRUE(subject.FSubjectInfo.UserCanceled);
    subject.DeleteObserver(&observer);
    EXPECT_FALSE(subject.HasObserverList());
    EXPECT_EQ(subject.GetObserver(), nullptr);
    // The first notification left the flag true. Clearing it shows that a notification without
    // observers does not touch it.
    subject.FSubjectInfo.UserCanceled = false;
    subject.NotifyObservers();
    EXPECT_FALSE(subject.FSubjectInfo.UserCanceled);
    EXPECT_EQ(observer.updates, 1);
}

TEST(Subject, TheLastObserversAnswerCounts)
{
    const struct {
        bool first;
        bool second;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto &c : cases) {
        TSubject subject;
        RecordingObserver first(c.first);
        RecordingObserver second(c.second);
        subject.AddObserver(&first);
        subject.AddObserver(&second);
        subject.NotifyObservers();
        // Each answer overwrites the one before: with {true, false} the first observer asks to
        // cancel, yet the flag ends false.
        EXPECT_EQ(subject.FSubjectInfo.UserCanceled, c.second);
        EXPECT_EQ(first.updates, 1);
        EXPECT_EQ(second.updates, 1);
    }
}
