// The token store in a real Secret Service. Runs through with_keyring.sh,
// on a private session bus, with a keyring daemon of its own that a test
// can stop and start again.

#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_api.h"
#include "service/stand_in_service.h"
#include "service/token_store.h"
#include "support/qt_printers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

namespace {

const QString secretService = QStringLiteral("org.freedesktop.secrets");

bool onPrivateBus()
{
    return qEnvironmentVariableIsSet("KELVO_PRIVATE_KEYRING");
}

bool secretServiceIsUp()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(secretService).value();
}

// The keyring daemon of this program, keeping its keyring in the program's
// own data folder, unlocked with a password of the test. A test may stop it
// and start it again.
class Keyring : public testing::Environment {
public:
    void SetUp() override
    {
        if (onPrivateBus())
            start();
    }

    void TearDown() override
    {
        if (process)
            stop();
    }

    static bool start()
    {
        process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"),
                                                                QStringLiteral("--unlock"),
                                                                QStringLiteral("--components=secrets")});
        if (!process->waitForStarted())
            return false;
        process->write("kelvo-test-keyring");
        process->closeWriteChannel();
        return QTest::qWaitFor([] { return secretServiceIsUp(); }, 10'000);
    }

    static bool stop()
    {
        process->terminate();
        process->waitForFinished();
        process.reset();
        return QTest::qWaitFor([] { return !secretServiceIsUp(); }, 10'000);
    }

private:
    static inline std::unique_ptr<QProcess> process;
};

const testing::Environment* const keyring = testing::AddGlobalTestEnvironment(new Keyring);

class TokenStoreKeyringTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!onPrivateBus())
            GTEST_SKIP() << "Runs only through with_keyring.sh, which gives it a bus of its own.";
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_TRUE(secretServiceIsUp()) << "the keyring daemon did not start";
    }

    // A keychain service identifier no other test uses.
    static QString serviceNamed(const char* name)
    {
        return QStringLiteral("example.kelvo.test.") + QString::fromUtf8(name);
    }

    static std::unique_ptr<TokenStore> loadedStore(const QString& service)
    {
        std::unique_ptr<TokenStore> store = TokenStore::inKeychain(service);
        EXPECT_TRUE(QTest::qWaitFor([&] { return store->isLoaded(); }));
        return store;
    }

    static void settle(TokenStore& store)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return store.isSettled(); }));
    }

    // The items the Secret Service holds for a service identifier.
    static qsizetype itemsOf(const QString& service)
    {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage search = QDBusMessage::createMethodCall(secretService, QStringLiteral("/org/freedesktop/secrets"),
                                                             QStringLiteral("org.freedesktop.Secret.Service"),
                                                             QStringLiteral("SearchItems"));
        search << QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("server"), service}});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        qsizetype count = 0;
        for (const QVariant& paths : reply.arguments())
            count += qdbus_cast<QList<QDBusObjectPath>>(paths.value<QDBusArgument>()).size();
        return count;
    }
};

TEST_F(TokenStoreKeyringTest, MissingItemReadsAsNoToken)
{
    const std::unique_ptr<TokenStore> store = loadedStore(serviceNamed("missing"));
    EXPECT_EQ(store->token(), std::nullopt);
    EXPECT_TRUE(store->keepsInKeychain()) << "the Secret Service was not used";
}

TEST_F(TokenStoreKeyringTest, SavingTwiceLeavesOneItemWithTheLastToken)
{
    const QString service = serviceNamed("twice");
    {
        const std::unique_ptr<TokenStore> store = loadedStore(service);
        store->save(QStringLiteral("first-token"));
        store->save(QStringLiteral("second-token"));
        EXPECT_EQ(store->token(), QStringLiteral("second-token"));
        settle(*store);
        EXPECT_TRUE(store->keepsInKeychain());
    }
    EXPECT_EQ(itemsOf(service), 1);
    EXPECT_EQ(loadedStore(service)->token(), QStringLiteral("second-token"));
}

TEST_F(TokenStoreKeyringTest, DeletingRemovesTheItem)
{
    const QString service = serviceNamed("delete");
    {
        const std::unique_ptr<TokenStore> store = loadedStore(service);
        store->save(QStringLiteral("a-token"));
        store->remove();
        EXPECT_EQ(store->token(), std::nullopt);
        settle(*store);
    }
    EXPECT_EQ(itemsOf(service), 0);
    EXPECT_EQ(loadedStore(service)->token(), std::nullopt);
    // Deleting what is not there is no failure that would give up the keychain.
    const std::unique_ptr<TokenStore> store = loadedStore(service);
    store->remove();
    settle(*store);
    EXPECT_TRUE(store->keepsInKeychain());
}

TEST_F(TokenStoreKeyringTest, ItemThatIsNotUtf8ReadsAsNoToken)
{
    const QString service = serviceNamed("bytes");
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(QStringLiteral("token"));
    job->setBinaryData(QByteArray("\xff\xfe token", 8));
    bool written = false;
    QObject::connect(job, &QKeychain::Job::finished, [&] { written = true; });
    job->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return written; }));
    EXPECT_EQ(loadedStore(service)->token(), std::nullopt);
}

// The first status refresh must not take "no token" from a keychain that
// has not answered yet.
TEST_F(TokenStoreKeyringTest, FirstRefreshWaitsForTheKeychain)
{
    StandInService standIn;
    ASSERT_TRUE(standIn.listen());
    auto* api = new AccountApi(standIn, AccountApi::Controls::forTests);
    api->store().put({.userName = QStringLiteral("ann"), .agreedTerms = api->store().termsVersion()});
    const QString service = serviceNamed("refresh");
    {
        const std::unique_ptr<TokenStore> store = loadedStore(service);
        store->save(api->signInToken(QStringLiteral("ann")));
        settle(*store);
    }
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Account account(ServiceConfig{.baseUrl = standIn.baseUrl()}, TokenStore::inKeychain(service), defaults);
    bool refreshed = false;
    account.refresh([&] { refreshed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed; }));
    EXPECT_EQ(account.state(), AccountState::signedIn(QStringLiteral("ann")));
}

// The Secret Service's client library keeps its session with the daemon it
// first met, so reads fail in this process once the daemon has been
// restarted: these tests run last, in a process of their own (CMakeLists).
using TokenStoreKeyringOutageTest = TokenStoreKeyringTest;

// A sign-out after a failed start-up read must still delete the item, or
// the old token would be back at the next start.
TEST_F(TokenStoreKeyringOutageTest, DeletingAfterAFailedReadRemovesTheItem)
{
    const QString service = serviceNamed("unreadable");
    {
        const std::unique_ptr<TokenStore> store = loadedStore(service);
        store->save(QStringLiteral("old-token"));
        settle(*store);
    }
    ASSERT_TRUE(Keyring::stop());
    const std::unique_ptr<TokenStore> store = loadedStore(service);
    EXPECT_EQ(store->token(), std::nullopt);
    EXPECT_FALSE(store->keepsInKeychain());
    ASSERT_TRUE(Keyring::start());
    ASSERT_EQ(itemsOf(service), 1);

    // Signed in again and out: the new token stayed in memory.
    store->save(QStringLiteral("new-token"));
    store->remove();
    settle(*store);
    EXPECT_EQ(itemsOf(service), 0);
}

}  // namespace
