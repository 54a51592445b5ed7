// Keeping the machine awake. Runs through with_private_bus.sh, where the
// test itself plays the screen saver and logind, both on the private bus.

#include "platform/inhibitor.h"
#include "platform/serial_queue.h"
#include "support/qt_printers.h"

#include <QDBusContext>
#include <QDBusError>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>

namespace {

const QString application = QStringLiteral("Kelvo");
const QString reason = QStringLiteral("Transcribing a video in real time");

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString legacyScreenSaverPath = QStringLiteral("/ScreenSaver");
const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");

// How a fake behaves in a test: it gives a cookie or a lock, answers with an error, or is not on
// the bus at all.
enum class Service { grants, refuses, absent };

// The QDBusContext base lets a slot answer the call it is serving with an error.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool refuse = false;
    QList<QStringList> inhibited;  // application, reason
    QList<uint> uninhibited;

public slots:
    uint Inhibit(const QString& applicationName, const QString& reasonForInhibit)
    {
        if (refuse) {
            // Once an error reply is sent, Qt drops the slot's return value, so the 0 below never
            // reaches the caller as a cookie.
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Not now."));
            return 0;
        }
        inhibited.append({applicationName, reasonForInhibit});
        // The request is appended first, so the first cookie is 4101 and the next 4102. Distinct
        // cookies let a test see which one is given back.
        return 4100 + inhibited.size();
    }
    void UnInhibit(uint cookie) { uninhibited.append(cookie); }
};

// Hands out the write end of a pipe as the lock and keeps the read end: it
// reads end-of-file once every copy of the lock is closed.
class FakeLogin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogin() override
    {
        if (lockEnd != -1)
            close(lockEnd);
    }

    bool refuse = false;
    QStringList request;  // what, who, why, mode
    // Read end of the pipe, or -1 while no lock has been given out.
    int lockEnd = -1;

    bool lockReleased() const
    {
        char byte;
        // Nothing is ever written to the pipe. While a copy of the lock is open the read fails
        // with -1, and only end-of-file gives 0. With lockEnd still at -1 the read fails too,
        // which counts as not released.
        return read(lockEnd, &byte, 1) == 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Not now."));
            return {};
        }
        request = {what, who, why, mode};
        int ends[2];
        // O_NONBLOCK keeps lockReleased from hanging while the lock is held. O_CLOEXEC keeps a
        // child program from inheriting an end and holding the pipe open.
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return {};
        lockEnd = ends[0];
        QDBusUnixFileDescriptor lock(ends[1]);  // holds a copy of its own
        // If this end stayed open here, the pipe would never reach end-of-file, even after the
        // client let go of its lock.
        close(ends[1]);
        return lock;
    }
};

// Two connections to the same bus split the roles: the fakes are published on one from the main
// thread, and the Inhibitor gets the other on the worker.
class InhibitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("KELVO_PRIVATE_BUS"))
            GTEST_SKIP() << "Runs only through with_private_bus.sh, on a bus of its own.";
        ASSERT_TRUE(services.isConnected());
        ASSERT_TRUE(client.isConnected());
    }

    // Also called between the rounds of a loop, to take the fakes off the bus before the next
    // offer. Both screen saver paths are cleared because either may have been used, and
    // unregistering something absent does no harm.
    void TearDown() override
    {
        services.unregisterService(screenSaverService);
        services.unregisterService(loginService);
        services.unregisterObject(screenSaverPath);
        services.unregisterObject(legacyScreenSaverPath);
        services.unregisterObject(loginPath);
    }

    void offer(Service screenSaverState, Service loginState, const QString& path = screenSaverPath)
    {
        // Both flags are set on every call, so a refusal from an earlier row does not carry over
        // to the next.
        screenSaver.refuse = screenSaverState == Service::refuses;
        login.refuse = loginState == Service::refuses;
        if (screenSaverState != Service::absent) {
            ASSERT_TRUE(services.registerObject(path, &screenSaver, QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(services.registerService(screenSaverService));
        }
        if (loginState != Service::absent) {
            ASSERT_TRUE(services.registerObject(loginPath, &login, QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(services.registerService(loginService));
        }
    }

    // Made and destroyed on a worker queue, as during a run, while the main
    // thread stays free to answer for the fakes.
    void inhibit(const QDBusConnection& bus)
    {
        // The same connection is passed twice because both fakes sit on one bus.
        onWorker([this, bus] { inhibitor = std::make_unique<Inhibitor>(application, reason, bus, bus); });
    }
    void release()
    {
        onWorker([this] { inhibitor.reset(); });
    }
    void onWorker(const std::function<void()>& task)
    {
        // Cleared before the task is queued. Cleared afterwards, it could wipe out the worker's
        // true and leave the wait below to time out.
        done = false;
        // The flag is raised after the task, so a main thread that sees it also sees what the task
        // did to inhibitor.
        worker.async([this, task] {
            task();
            done = true;
        });
        // The wait has to process events: the fakes answer from this thread's event loop, and a
        // plain block would leave the worker without a reply.
        ASSERT_TRUE(QTest::qWaitFor([this] { return done.load(); }, 10000));
    }

    QDBusConnection services = QDBusConnection::sessionBus();
    // The application's own connection: the fakes answer on another one.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("kelvo-client"));
    FakeScreenSaver screenSaver;
    FakeLogin login;
    std::unique_ptr<Inhibitor> inhibitor;
    SerialQueue worker{QStringLiteral("transcribe.work")};
    // Written on the worker and read on the main thread, hence atomic.
    std::atomic<bool> done = false;
};

TEST_F(InhibitorTest, HoldsBothUntilDestroyed)
{
    offer(Service::grants, Service::grants);
    inhibit(client);
    EXPECT_TRUE(inhibitor->holdsScreenSaver());
    EXPECT_TRUE(inhibitor->holdsSleep());
    EXPECT_EQ(screenSaver.inhibited, (QList<QStringList>{{application, reason}}));
    EXPECT_EQ(login.request, (QStringList{QStringLiteral("sleep:idle"), application, reason, QStringLiteral("block")}));
    ASSERT_NE(login.lockEnd, -1);
    // Checked before the release as well, so that the later end-of-file is known to come from
    // destroying the inhibitor.
    EXPECT_FALSE(login.lockReleased());

    release();
    // The fake's slot runs on this thread, so the call may still be waiting for the event loop
    // when release returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screenSaver.uninhibited.isEmpty(); }));
    EXPECT_EQ(screenSaver.uninhibited, QList<uint>{4101});
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.lockReleased(); }));
}

TEST_F(InhibitorTest, FindsTheScreenSaverAtEitherPath)
{
    for (const QString& path : {screenSaverPath, legacyScreenSaverPath}) {
        SCOPED_TRACE(path.toStdString());
        offer(Service::grants, Service::absent, path);
        inhibit(client);
        EXPECT_TRUE(inhibitor->holdsScreenSaver());
        // The fakes live through both rounds and their lists grow: one grant and one return after
        // the first path, two of each after the second.
        release();
        // Taken back from the object that gave the cookie.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screenSaver.uninhibited.size() == screenSaver.inhibited.size(); }));
        // Without this the first path would stay registered, and the second round would not show
        // that the other path is tried.
        TearDown();
    }
    EXPECT_EQ(screenSaver.inhibited.size(), 2);
}

TEST_F(InhibitorTest, HoldsWhatTheServicesGive)
{
    const struct {
        Service screenSaver, login;
    } cases[] = {
        {Service::refuses, Service::grants},
        {Service::grants, Service::refuses},
        {Service::absent, Service::absent},
    };
    // The two holds are independent: in the first row the screen saver refuses, yet the sleep lock
    // must still be held. The loop leaves the bus empty after each row, so the next offer can
    // register again.
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "screen saver " << int(row.screenSaver) << ", login " << int(row.login));
        offer(row.screenSaver, row.login);
        inhibit(client);
        EXPECT_EQ(inhibitor->holdsScreenSaver(), row.screenSaver == Service::grants);
        EXPECT_EQ(inhibitor->holdsSleep(), row.login == Service::grants);
        release();
        TearDown();
    }
}

TEST_F(InhibitorTest, HoldsNothingWithoutABus)
{
    // Both services are willing, so holding nothing can only come from the connection passed
    // below.
    offer(Service::grants, Service::grants);
    // No connection was made under this name, so the object is a disconnected one and calls
    // through it fail.
    inhibit(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(inhibitor->holdsScreenSaver());
    EXPECT_FALSE(inhibitor->holdsSleep());
    release();
    EXPECT_TRUE(screenSaver.inhibited.isEmpty());
    EXPECT_TRUE(login.request.isEmpty());
}

}  // namespace

#include "inhibitor_test.moc"
