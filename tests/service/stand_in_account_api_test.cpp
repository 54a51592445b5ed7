// The stand-in's test controls over HTTP, as a test driving the separate
// kelvo-service program uses them.

#include "service/account_api.h"
#include "service/stand_in_service.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StandInAccountApiTest : public testing::Test {
protected:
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
        const QByteArray data = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply* reply = network.sendCustomRequest(request, method, data);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }));
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll())};
    }

    StandInService service;
    AccountApi* api = new AccountApi(service);
    QNetworkAccessManager network;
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
    EXPECT_EQ(call("GET", "/api/app/terms").status, 200);
    EXPECT_EQ(call("GET", "/test/nothing").status, 404);
}

TEST_F(StandInAccountApiTest, SignedOutTokensNoLongerWork)
{
    api->store().put({.userName = "ann", .password = "pw", .agreedTerms = api->store().termsVersion()});
    const QByteArray token = api->signInToken("ann").toUtf8();
    EXPECT_EQ(call("GET", "/api/app/account", {}, token).status, 200);
    EXPECT_EQ(call("POST", "/api/app/logout", {}, token).status, 200);
    const Answer after = call("GET", "/api/app/account", {}, token);
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(after.json.object().value("reason"), "signed_out");
}

}  // namespace
