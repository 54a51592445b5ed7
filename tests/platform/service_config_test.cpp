/*
 * Checks how the service's addresses are built and which are accepted. A base URL, built in or
 * taken from KELVO_BASE_URL, leads to endpoint and socket addresses below api/app. Unencrypted
 * http and ws are accepted only for this computer. fromEnvironment reads the variable afresh on
 * each call, which lets one test try many settings.
 */
#include "platform/service_config.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceConfigTest, SocketUrlFollowsTheBaseUrl)
{
    // Only http leads to ws. The other schemes here, even ftp or none, lead to wss, so an odd base
    // does not end in an unencrypted socket. A slash at the end changes nothing: /svc and /svc/
    // both give /svc/api/app/ws.
    const struct {
        const char* base;
        const char* socket;
    } cases[] = {
        {"https://service.example:8443", "wss://service.example:8443/api/app/ws"},
        {"https://service.example/", "wss://service.example/api/app/ws"},
        {"http://127.0.0.1:8000/", "ws://127.0.0.1:8000/api/app/ws"},
        {"https://service.example/svc", "wss://service.example/svc/api/app/ws"},
        {"https://service.example/svc/", "wss://service.example/svc/api/app/ws"},
        {"ftp://service.example/", "wss://service.example/api/app/ws"},
        {"//service.example/", "wss://service.example/api/app/ws"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        const ServiceConfig config{.baseUrl = QUrl(QString::fromUtf8(c.base))};
        EXPECT_EQ(config.socketUrl().toString(), QString::fromUtf8(c.socket));
    }
}

TEST(ServiceConfigTest, EndpointsKeepTheBasePath)
{
    // Resolving a relative path against this base in the usual way would replace svc, its last
    // segment.
    const ServiceConfig config{.baseUrl = QUrl(QStringLiteral("https://service.example/svc"))};
    EXPECT_EQ(config.endpointUrl(u"account").toString(), QStringLiteral("https://service.example/svc/api/app/account"));
}

TEST(ServiceConfigTest, PlainHttpOnlyForThisComputer)
{
    // Read before the loop changes the variable, as this is what a refused setting falls back to.
    const ServiceConfig builtIn = ServiceConfig::fromEnvironment();
    const struct {
        const char* setting;
        bool accepted;
    } cases[] = {
        {"https://other.example/", true},
        {"http://127.0.0.1:8000/", true},
        {"http://127.8.9.10/", true},
        {"http://localhost:8000/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:8000/", true},
        {"http://other.example/", false},
        {"http://10.0.0.1/", false},
        {"http://127.0.0.1.other.example/", false},
        {"ws://127.0.0.1/", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        qputenv("KELVO_BASE_URL", c.setting);
        const QUrl base = ServiceConfig::fromEnvironment().baseUrl;
        EXPECT_EQ(base, c.accepted ? QUrl(QString::fromUtf8(c.setting)) : builtIn.baseUrl);
    }
    // The environment outlives the test.
    qunsetenv("KELVO_BASE_URL");
}

TEST(ServiceConfigTest, SocketUrlsAreEncryptedBeyondThisComputer)
{
    EXPECT_TRUE(isAcceptableSocketUrl(QUrl(QStringLiteral("wss://other.example/api/app/ws"))));
    EXPECT_TRUE(isAcceptableSocketUrl(QUrl(QStringLiteral("ws://127.0.0.1:9/api/app/ws"))));
    EXPECT_FALSE(isAcceptableSocketUrl(QUrl(QStringLiteral("ws://other.example/api/app/ws"))));
    // Encrypted, but https is not a socket scheme.
    EXPECT_FALSE(isAcceptableSocketUrl(QUrl(QStringLiteral("https://other.example/api/app/ws"))));
}

TEST(ServiceConfigTest, BuiltInDefaultsAreUsable)
{
    // Settings from outside would otherwise stand in for the built-in values.
    qunsetenv("KELVO_BASE_URL");
    qunsetenv("KELVO_TERMS_URL");
    const ServiceConfig config = ServiceConfig::fromEnvironment();
    EXPECT_TRUE(isAcceptableBaseUrl(config.baseUrl));
    EXPECT_TRUE(config.termsUrl.isValid());
    EXPECT_FALSE(config.keychainService.isEmpty());
}

}  // namespace
