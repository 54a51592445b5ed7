// Noticing the machine's wake. Runs through with_private_bus.sh, where the
// test plays logind on the private bus.

#include "platform/wake_watcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");

class WakeWatcherTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("KELVO_PRIVATE_BUS"))
            GTEST_SKIP() << "Runs only through with_private_bus.sh, on a bus of its own.";
        ASSERT_TRUE(login.registerService(loginService));
    }
    void TearDown() override { login.unregisterService(loginService); }

    // Returns once the bus has passed the signal on: a later signal from
    // another connection cannot overtake it.
    static void announce(QDBusConnection from, bool goingToSleep)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        ASSERT_TRUE(from.send(signal));
        from.interface()->isServiceRegistered(loginService);
    }

    // Delivers whatever the bus has sent the client so far.
    void settle()
    {
        client.interface()->isServiceRegistered(loginService);
        QCoreApplication::processEvents();
    }

    QDBusConnection login = QDBusConnection::sessionBus();
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("kelvo-client"));
    QDBusConnection stranger =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("kelvo-stranger"));
};

TEST_F(WakeWatcherTest, ReportsOnlyWakingAnnouncedByLogind)
{
    const struct {
        const char* name;
        bool fromLogind;
        bool goingToSleep;
        int wakes;
    } cases[] = {
        {"woke", true, false, 1},
        {"going to sleep", true, true, 0},
        {"another client posing as logind", false, false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WakeWatcher watcher(client);
        QSignalSpy woke(&watcher, &WakeWatcher::woke);
        // The watcher's match rule reaches the bus before this answer does.
        client.interface()->isServiceRegistered(loginService);
        announce(row.fromLogind ? login : stranger, row.goingToSleep);
        // A genuine wake afterwards: once it is reported, so is everything before it.
        announce(login, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return woke.size() > row.wakes; }));
        settle();
        EXPECT_EQ(woke.size(), row.wakes + 1);
    }
}

TEST_F(WakeWatcherTest, SilentWithoutABus)
{
    WakeWatcher watcher(QDBusConnection(QStringLiteral("never-connected")));
    QSignalSpy woke(&watcher, &WakeWatcher::woke);
    announce(login, false);
    settle();
    EXPECT_TRUE(woke.isEmpty());
}

}  // namespace
