// The stand-in's test controls over HTTP, as a test driving the separate
// kelvo-service program uses them, and the stand-in without them.

#include "service/account_api.h"
#include "service/stand_in_service.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StandInAccountApiTest : public testing::Test {
protected:
    explicit StandInAccountApiTest(AccountApi::Controls controls = AccountApi::Controls::forTests)
        : api(new AccountApi(service, controls))
    {
    }

    // Listening happens here and not in the constructor because ASSERT_TRUE returns from the
    // function it stands in, which does not compile in a constructor.
    void SetUp() override { ASSERT_TRUE(service.listen()); }

    struct Answer {
        int status = 0;  // 0: no reply
        QJsonDocument json;
    };

    Answer call(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                const QByteArray& token = {})
    {
        QNetworkRequest request(service.baseUrl().resolved(QUrl(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        // A GET is sent without a body, so the request log shows an empty one for it; a POST
        // without fields sends {}.
        const QByteArray data = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply* reply = network.sendCustomRequest(request, method, data);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }));
        // deleteLater() takes effect only once the event loop runs again, so the reply can still
        // be read below. Without a reply the status attribute is invalid and becomes 0, and a body
        // that is not JSON gives a null document.
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll())};
    }

    // Declared before api, whose constructor takes it: members are built in this order.
    StandInService service;
    AccountApi* const api;
    QNetworkAccessManager network;
};

class StandInWithoutTestControlsTest : public StandInAccountApiTest {
protected:
    StandInWithoutTestControlsTest() : StandInAccountApiTest(AccountApi::Controls::none) {}
};

TEST_F(StandInAccountApiTest, ControlsScriptLogAndReset)
{
    EXPECT_EQ(call("POST", "/test/account", {{"username", "ann"}, {"password", "pw"}, {"minutes_limit", 60}}).status,
              200);
    const Answer login = call("POST", "/api/app/login", {{"username", "ann"}, {"password", "pw"}});
    ASSERT_EQ(login.status, 200);
    const QByteArray token = login.json.object().value("token").toString().toUtf8();
    ASSERT_FALSE(token.isEmpty());
    const Answer status = call("GET", "/api/app/account?version=1.0&app=kelvo", {}, token);
    EXPECT_EQ(status.json.object(), (QJsonObject{{"username", "ann"}, {"minutes_limit", 60}, {"minutes_used", 0}}));

    EXPECT_EQ(call("POST", "/test/script", {{"path", "account"}, {"status", 503}, {"body", "down"}}).status, 200);
    EXPECT_EQ(call("GET", "/api/app/account", {}, token).status, 503);
    EXPECT_EQ(call("GET", "/api/app/account", {}, token).status, 200);  // the script is used up

    const QJsonArray logged = call("GET", "/test/requests").json.array();
    // One login and three status requests; calls under /test/ are not logged themselves. Paths
    // appear without /api/app/, with the query apart, and the token only as whether one was sent.
    ASSERT_EQ(logged.size(), 4);
    EXPECT_EQ(logged[1].toObject(), (QJsonObject{{"method", "GET"}, {"path", "account"},
                                                 {"query", "version=1.0&app=kelvo"}, {"token", true}, {"body", ""}}));
    EXPECT_EQ(logged[0].toObject().value("token"), false);
    // Tokens appear in no log: neither in the request log nor in the events.
    EXPECT_FALSE(QJsonDocument(logged).toJson().contains(token));
    for (const ServiceEvent& event : service.events())
        EXPECT_FALSE(event.data.contains(token));

    // Closing every try of a request leaves it without a reply.
    EXPECT_EQ(call("POST", "/test/script", {{"path", "terms"}, {"close", true}, {"times", 10}}).status, 200);
    EXPECT_EQ(call("GET", "/api/app/terms").status, 0);

    EXPECT_EQ(call("POST", "/test/reset").status, 200);
    EXPECT_TRUE(call("GET", "/test/requests").json.array().isEmpty());
    // Answering 200 again shows that the reset dropped the script for terms as well as the log.
    EXPECT_EQ(call("GET", "/api/app/terms").status, 200);
    EXPECT_EQ(call("GET", "/test/nothing").status, 404);
}

TEST_F(StandInAccountApiTest, SignedOutTokensNoLongerWork)
{
    api->store().put({.userName = "ann", .password = "pw", .agreedTerms = api->store().termsVersion()});
    const QByteArray token = api->signInToken("ann").toUtf8();
    // Proves that the token worked before, so the 401 below comes from the sign-out.
    EXPECT_EQ(call("GET", "/api/app/account", {}, token).status, 200);
    EXPECT_EQ(call("POST", "/api/app/logout", {}, token).status, 200);
    const Answer after = call("GET", "/api/app/account", {}, token);
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(after.json.object().value("reason"), "signed_out");
}

// Anyone on this computer can reach the port: without the test controls
// no one can read what was sent or make an account.
TEST_F(StandInWithoutTestControlsTest, HasNoControlsAndKeepsNoLog)
{
    // The POST requests with a body would leave a trace if obeyed: a new user, a changed password,
    // a forged login reply, other terms. A 404 alone could hide such a side effect, so the checks
    // after the loop look for them.
    const struct {
        QByteArray method;
        const char* path;
        QJsonObject body;
    } controls[] = {
        {"GET", "/test/requests", {}},
        {"POST", "/test/account", {{"username", "mallory"}, {"password", "pw"}, {"approval", "approved"}}},
        {"POST", "/test/account", {{"username", "ann"}, {"password", "taken over"}}},
        {"POST", "/test/script", {{"path", "login"}, {"body", R"({"ok": true, "token": "forged"})"}}},
        {"POST", "/test/terms", {{"version", "forged"}}},
        {"POST", "/test/reset", {}},
    };
    api->store().put({.userName = "ann", .password = "secret", .agreedTerms = api->store().termsVersion()});
    const QString terms = api->store().termsVersion();
    ASSERT_EQ(call("POST", "/api/app/login", {{"username", "ann"}, {"password", "secret"}}).status, 200);
    for (const auto& c : controls) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(call(c.method, QString::fromLatin1(c.path), c.body).status, 404);
    }
    // A script accepted for login would have answered this request in place of the 401.
    EXPECT_EQ(call("POST", "/api/app/login", {{"username", "mallory"}, {"password", "pw"}}).status, 401);
    EXPECT_EQ(call("POST", "/api/app/login", {{"username", "ann"}, {"password", "taken over"}}).status, 401);
    EXPECT_EQ(call("POST", "/api/app/login", {{"username", "ann"}, {"password", "secret"}}).status, 200);
    EXPECT_EQ(api->store().termsVersion(), terms);
    // Four sign-ins were sent in this test, yet none is recorded.
    EXPECT_TRUE(api->requests().isEmpty());
}

// The program serves the controls only when asked to.
TEST(StandInProgramTest, ServesTheTestControlsOnlyWithTheirFlag)
{
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{}, 404},
        {{QStringLiteral("--test-controls")}, 200},
    };
    QNetworkAccessManager network;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess program;
        // Port 0 lets the system pick a free port, so the address has to come from the first line
        // the program prints.
        program.start(QStringLiteral(KELVO_SERVICE_PATH), QStringList{QStringLiteral("--port"), QStringLiteral("0")}
                                                                 + c.arguments);
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.canReadLine(); }));
        const QUrl base(QString::fromUtf8(program.readLine().trimmed()));
        QNetworkReply* reply = network.get(QNetworkRequest(base.resolved(QUrl(QStringLiteral("/test/requests")))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        delete reply;
        // The program is still serving at this point; waiting for its end keeps the QProcess from
        // being destroyed while it runs.
        program.kill();
        program.waitForFinished();
    }
}

}  // namespace
