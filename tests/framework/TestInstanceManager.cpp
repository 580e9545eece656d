// The single-instance guard: the first instance holds it; a later one sees it and can
// ask the first to raise its window.
#include "framework/InstanceManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vela;

TEST(InstanceManager, SecondInstanceSeesTheFirstAndAsksItToRaise)
{
    const QString exe =
        QStringLiteral("/opt/VelaTeste-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".EXE");
    TZNInstanceManager first(exe);
    EXPECT_EQ(first.ExeName(), exe.section(QLatin1Char('/'), -1).toLower());
    EXPECT_FALSE(first.InstanceAlredyActive());
    int raised = 0;
    QObject::connect(&first, &TZNInstanceManager::raiseRequested, [&raised] { ++raised; });

    TZNInstanceManager second(exe);
    EXPECT_TRUE(second.InstanceAlredyActive());
    EXPECT_TRUE(second.ReloadInstance());
    QDeadlineTimer deadline(5000);
    while (raised == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);

    // Another executable name is another guard.
    TZNInstanceManager other(exe + QStringLiteral("-outro"));
    EXPECT_FALSE(other.InstanceAlredyActive());
    EXPECT_FALSE(TZNInstanceManager(exe + QStringLiteral("-ninguem")).ReloadInstance());
}

TEST(InstanceManager, QuestionTexts)
{
    EXPECT_EQ(TZNInstanceManager::GetMsgAlert(QStringLiteral("MERIDA SIP")),
              QStringLiteral("Já existe uma instância do MERIDA SIP em execução\r\n\r\nDeseja abrir outra?"));
    EXPECT_EQ(TZNInstanceManager::GetTitleAlert(), QStringLiteral("Já existe uma instância em execução"));
}
