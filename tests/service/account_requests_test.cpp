// How requests go out and how their replies are read, whatever the operation.

#include "account_fixture.h"

#include "platform/app_version.h"
#include "platform/system_info.h"

#include <QTcpServer>

namespace {

using AccountRequestsTest = AccountFixture;
using namespace std::chrono_literals;

TEST_F(AccountRequestsTest, StatusRequestKeepsTheBasePathAndNamesTheApplication)
{
    const QString token = addUser(QStringLiteral("ann"));
    // Built by hand because makeAccount uses the bare address of the service. The added path
    // stands for a service that does not sit at the root of its host.
    QUrl base = service.baseUrl();
    base.setPath(QStringLiteral("/svc"));
    account = std::make_unique<Account>(ServiceConfig{.baseUrl = base}, TokenStore::inMemory(token), defaults,
                                        AccountTiming{});
    refresh();
    ASSERT_FALSE(service.events(ServiceEvent::Kind::request).isEmpty());
    // Read from the raw request line, which shows the whole path: "/svc" stays in front of
    // "/api/app/account" and is not replaced by it.
    EXPECT_EQ(service.events(ServiceEvent::Kind::request).first().data, "GET /svc/api/app/account");

    makeAccount(token);
    refresh();
    const QList<LoggedRequest> sent = requestsTo(QStringLiteral("account"));
    ASSERT_EQ(sent.size(), 1);
    // Compared as text, so the order of the two parameters counts as well.
    EXPECT_EQ(sent[0].query, QStringLiteral("version=%1&app=kelvo").arg(appVersion()));
    EXPECT_TRUE(sent[0].tokenSent);
}

TEST_F(AccountRequestsTest, UrlsComeFromTheConfiguration)
{
    const ServiceConfig config{.baseUrl = QUrl(QStringLiteral("https://service.example:8443/svc")),
                               .termsUrl = QUrl(QStringLiteral("https://service.example/terms"))};
    // Only the addresses are asked for, so no service has to listen at them.
    const Account standalone(config, TokenStore::inMemory(), defaults);
    EXPECT_EQ(standalone.baseUrl(), config.baseUrl);
    EXPECT_EQ(standalone.termsUrl(), config.termsUrl);
    // https becomes wss, the port 8443 stays, and "/api/app/ws" goes after the "/svc" of the base
    // address.
    EXPECT_EQ(standalone.socketUrl(), QUrl(QStringLiteral("wss://service.example:8443/svc/api/app/ws")));
}

// The body decides, not the HTTP status: a true "ok" succeeds even with status 500. Only a JSON
// true counts, so "true" as text and 1 both fail. A body that is no object has no "ok" and no
// message, which gives the general text.
TEST_F(AccountRequestsTest, RepliesThatAreNotObjectsReadAsEmpty)
{
    const struct {
        const char* name;
        int status;
        QByteArray body;
        std::optional<QString> error;
    } cases[] = {
        {"HTML error page", 502, "<html><body>Bad gateway</body></html>", didNotWorkText},
        {"empty body", 200, "", didNotWorkText},
        {"JSON array", 200, "[{\"ok\": true}]", didNotWorkText},
        {"bare value", 200, "true", didNotWorkText},
        {"ok as text", 200, "{\"ok\": \"true\"}", didNotWorkText},
        {"ok as number", 200, "{\"ok\": 1}", didNotWorkText},
        {"error not text", 200, "{\"ok\": false, \"error\": 5}", didNotWorkText},
        {"error of the service", 200, "{\"ok\": false, \"error\": \"No more codes today.\"}",
         QStringLiteral("No more codes today.")},
        {"success with a server error status", 500, "{\"ok\": true}", std::nullopt},
        {"failure with success status", 200, "{\"ok\": false}", didNotWorkText},
    };
    makeAccount(QStringLiteral("some-token"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script(QStringLiteral("signup/resend"), c.status, c.body);
        const std::optional<Account::SignInError> error = run([&](auto done) { account->resendCode(done); });
        EXPECT_EQ(messageOf(error), c.error);
    }
}

TEST_F(AccountRequestsTest, TokenGoesOnlyWithAuthenticatedRequestsWhenStored)
{
    makeAccount();
    // The request goes out even without a token and is refused by the service, so it shows up in
    // the log below as the first of two.
    EXPECT_TRUE(run([&](auto done) { account->resendCode(done); }));  // the stand-in wants a token
    account->saveToken(addUser(QStringLiteral("ann")));
    EXPECT_FALSE(run([&](auto done) { account->resendCode(done); }));
    // A token is stored by now, but asking for a forgotten password is for users who can't sign
    // in, so it must go without one.
    EXPECT_FALSE(run([&](auto done) { account->forgotPassword(QStringLiteral("ann"), done); }));

    const QList<LoggedRequest> resent = requestsTo(QStringLiteral("signup/resend"));
    ASSERT_EQ(resent.size(), 2);
    EXPECT_FALSE(resent[0].tokenSent);
    EXPECT_TRUE(resent[1].tokenSent);
    // A request with nothing to say still sends an empty JSON object.
    EXPECT_EQ(resent[1].body, "{}");
    ASSERT_EQ(requestsTo(QStringLiteral("password/forgot")).size(), 1);
    EXPECT_FALSE(requestsTo(QStringLiteral("password/forgot"))[0].tokenSent);
}

TEST_F(AccountRequestsTest, NoReplyAtAllIsAnUnreachableServer)
{
    // Short time-outs let the late reply fail quickly: its delay of 2 s is twenty times the 100 ms
    // limit.
    makeAccount(QStringLiteral("some-token"), AccountTiming{}.scaled(0.005));  // 100 ms for a POST
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        {"connection closed without a reply", closedOnEveryTry},
        {"reply later than the time-out", {.body = "{\"ok\": true}", .delay = 2s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows use the same path. Closings left from the first would otherwise answer the
        // second, which would then fail without reaching its time-out.
        api->reset();
        api->script(QStringLiteral("password/change"), c.reply);
        const auto error = run([&](auto done) { account->changePassword("a", "b", done); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, unreachableText);
    }

    // Nobody listening at all.
    QTcpServer closed;
    // Listens just long enough to be given a free port, then closes, so that connecting to it is
    // refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Has to be read before closing: a server that is not listening reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    Account nowhere(ServiceConfig{.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))},
                    TokenStore::inMemory(), defaults);
    const auto error = run([&](auto done) { nowhere.signIn(QStringLiteral("ann"), QStringLiteral("pw"), done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, unreachableText);
}

TEST_F(AccountRequestsTest, SignInTellsWhoIsAsking)
{
    addUser(QStringLiteral("ann"), QStringLiteral("pw"));
    makeAccount();
    ASSERT_FALSE(run([&](auto done) { account->signIn(QStringLiteral("ann"), QStringLiteral("pw"), done); }));
    const QJsonObject body = lastBody(QStringLiteral("login"));
    // Compares the whole object, so a field that is added or left out fails here.
    EXPECT_EQ(body, (QJsonObject{{"username", "ann"}, {"password", "pw"}, {"device", deviceName()},
                                 {"version", appVersion()}, {"app", "kelvo"}}));
    EXPECT_FALSE(requestsTo(QStringLiteral("login"))[0].tokenSent);
}

// Qt would carry the Authorization header to wherever a redirect points.
TEST_F(AccountRequestsTest, RedirectsCarryTheTokenOnlyToTheServiceItself)
{
    // A second service at the same address but on another port, which has to count as a different
    // place.
    StandInService elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    auto* elsewhereApi = new AccountApi(elsewhere, AccountApi::Controls::forTests);
    const QString token = addUser(QStringLiteral("ann"));
    makeAccount(token);
    const auto redirect = [](int status, const QString& to) {
        return ScriptedReply{.status = status, .headers = {{"Location", to.toUtf8()}}};
    };

    api->script(QStringLiteral("account"), redirect(307, QStringLiteral("/api/app/account?moved=1")));
    refresh();
    const QList<LoggedRequest> here = requestsTo(QStringLiteral("account"));
    ASSERT_EQ(here.size(), 2);
    EXPECT_TRUE(here[1].tokenSent);
    EXPECT_EQ(account->state(), AccountState::signedIn(QStringLiteral("ann")));

    // 307 and 308 repeat the request with its body: only to the service itself.
    api->script(QStringLiteral("signup/verify"), redirect(307, QStringLiteral("/api/app/signup/verify?moved=1")));
    // The outcome does not matter here, only the two requests that reach the service.
    run([&](auto done) { account->verify(QStringLiteral("123456"), done); });
    const QList<LoggedRequest> verified = requestsTo(QStringLiteral("signup/verify"));
    ASSERT_EQ(verified.size(), 2);
    // The repeat keeps the method, body and token: a 307 must not turn the POST into a GET.
    EXPECT_EQ(verified[1].method, "POST");
    EXPECT_EQ(verified[1].body, "{\"code\":\"123456\"}");
    EXPECT_TRUE(verified[1].tokenSent);

    const struct {
        const char* name;
        int status;
        QString path;
        std::function<void(Account::Done)> call;
    } away[] = {
        {"e-mail code", 307, QStringLiteral("signup/verify"),
         [&](Account::Done done) { account->verify(QStringLiteral("123456"), done); }},
        {"sign-in", 308, QStringLiteral("login"),
         [&](Account::Done done) { account->signIn(QStringLiteral("ann"), QStringLiteral("pw"), done); }},
    };
    for (const auto& c : away) {
        SCOPED_TRACE(c.name);
        // Resolved against the other service, which gives an absolute address with that service's
        // port and the same API path.
        const QUrl elsewhereUrl = elsewhere.baseUrl().resolved(QUrl(QStringLiteral("api/app/") + c.path));
        api->script(c.path, redirect(c.status, elsewhereUrl.toString()));
        const auto error = run(c.call);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, unreachableText);
        // Checked besides the error, because a request that was sent and then failed would report
        // the same text. The log is not cleared between rows and must stay empty through both: a
        // code or a password must not go there.
        EXPECT_TRUE(elsewhereApi->requests().isEmpty());
    }

    // 303 fetches the new place; plain http to another computer is not followed.
    api->script(QStringLiteral("password/forgot"), redirect(303, QStringLiteral("/api/app/terms")));
    // Again only the requests count: the POST must turn into one GET of the terms.
    run([&](auto done) { account->forgotPassword(QStringLiteral("ann"), done); });
    ASSERT_EQ(requestsTo(QStringLiteral("terms")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("terms"))[0].method, "GET");
    api->script(QStringLiteral("password/forgot"), redirect(302, QStringLiteral("http://service.example/")));
    const auto error = run([&](auto done) { account->forgotPassword(QStringLiteral("ann"), done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, unreachableText);
}

}  // namespace
