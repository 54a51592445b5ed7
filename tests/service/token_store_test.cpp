#include "service/token_store.h"
#include "support/qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.append(message);
}

// No Secret Service answers on a bus that is not there: the token is then
// kept for this process only, and the log says so once, without the token.
TEST(TokenStoreTest, WithoutASecretServiceTheTokenLivesInMemory)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelvo-test-bus");
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const std::unique_ptr<TokenStore> store = TokenStore::inKeychain(QStringLiteral("example.kelvo.test.nobus"));
    store->save(QStringLiteral("secret-token-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isLoaded() && store->isSettled(); }));
    store->save(QStringLiteral("secret-token-2"));
    store->remove();
    store->save(QStringLiteral("secret-token-3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isSettled(); }));
    qInstallMessageHandler(previous);

    EXPECT_FALSE(store->keepsInKeychain());
    EXPECT_EQ(store->token(), QStringLiteral("secret-token-3"));
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("The sign-in token is kept for this session only")));
    EXPECT_FALSE(logged[0].contains(QStringLiteral("secret-token")));
}

}  // namespace
