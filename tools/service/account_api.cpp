#include "service/account_api.h"

#include "service/stand_in_service.h"

#include <QJsonDocument>
#include <QTimer>

namespace {

const QString apiPrefix = QStringLiteral("/api/app/");
const QString controlPrefix = QStringLiteral("/test/");

// A body that is not valid JSON, or is not an object, comes back as an empty object, so the
// handlers see missing fields instead of a parse error.
QJsonObject bodyOf(const HttpRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Gives an empty string for a missing key and for a value that is not a string, so {"code": 5}
// reads the same as no code.
QString textIn(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// The "ok" key is inserted last and replaces one the caller may have put in.
HttpResponse ok(QJsonObject reply = {})
{
    reply.insert(QStringLiteral("ok"), true);
    return HttpResponse::json(200, reply);
}

// The "reason" key is left out altogether when there is none, not sent as an empty string.
HttpResponse refused(int status, const QString& error, const QString& reason = {})
{
    QJsonObject reply{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
    if (!reason.isEmpty())
        reply.insert(QStringLiteral("reason"), reason);
    return HttpResponse::json(status, reply);
}

HttpResponse signedOut()
{
    return refused(401, QStringLiteral("Please sign in again."), QStringLiteral("signed_out"));
}

// The prefix "Bearer " is 7 bytes long, so "Bearer abc" gives "abc". Anything else gives an empty
// string, which callers treat as no token.
QString bearerToken(const HttpRequest& request)
{
    const QByteArray authorization = request.header("authorization");
    return authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
}

// These words go out in replies and come in through /test/account, where approvalNamed() reads
// them back.
const char* approvalWord(StandInAccount::Approval approval)
{
    switch (approval) {
    case StandInAccount::Approval::unverified: return "unverified";
    case StandInAccount::Approval::pending: return "pending";
    case StandInAccount::Approval::approved: return "approved";
    case StandInAccount::Approval::declined: return "declined";
    }
    return "";
}

// Tries each state against approvalWord(), so the words are spelled in one place only. A new state
// must be added to this list as well, or its word is not recognised.
std::optional<StandInAccount::Approval> approvalNamed(const QString& word)
{
    for (const auto approval : {StandInAccount::Approval::unverified, StandInAccount::Approval::pending,
                                StandInAccount::Approval::approved, StandInAccount::Approval::declined}) {
        if (word == QLatin1String(approvalWord(approval)))
            return approval;
    }
    return std::nullopt;
}

QJsonObject loggedAsJson(const LoggedRequest& request)
{
    return {{QStringLiteral("method"), QString::fromUtf8(request.method)},
            {QStringLiteral("path"), request.path},
            {QStringLiteral("query"), request.query},
            {QStringLiteral("token"), request.tokenSent},
            {QStringLiteral("body"), QString::fromUtf8(request.body)}};
}

}  // namespace

// The service becomes the QObject parent and so deletes this object. The interceptor and the route
// handlers registered here all capture this.
AccountApi::AccountApi(StandInService& service, Controls controls)
    : QObject(&service), service_(service), testControls_(controls == Controls::forTests)
{
    service_.intercept([this](const HttpRequest& request, const StandInService::HttpReply& reply) {
        return intercept(request, reply);
    });
    addRoutes();
}

QString AccountApi::signInToken(const QString& userName)
{
    // The store ties the token to an account; the service needs it too, for the connections it
    // checks itself.
    const QString token = store_.issueToken(userName);
    service_.acceptToken(token);
    return token;
}

void AccountApi::script(const QString& path, const ScriptedReply& reply)
{
    // Replies queue up behind those already waiting for the path, which is written without its
    // prefix: "login", not "/api/app/login".
    scripts_[path].enqueue(reply);
}

void AccountApi::reset()
{
    // Accounts, tokens and terms stay as they are, and a delayed reply whose timer is already
    // running is still sent.
    scripts_.clear();
    requests_.clear();
}

// Returning true means the reply is taken care of here, now or later from a timer. Calling reply
// with no value closes the connection; returning false leaves the request to the service.
bool AccountApi::intercept(const HttpRequest& request, const std::function<void(std::optional<HttpResponse>)>& reply)
{
    if (testControls_ && request.path.startsWith(controlPrefix)) {
        const std::optional<HttpResponse> response = control(request);
        // An unknown control has to become a 404 here, since passing the empty value on would
        // close the connection instead.
        reply(response.value_or(refused(404, QStringLiteral("There is nothing here."))));
        return true;
    }
    if (!request.path.startsWith(apiPrefix))
        return false;
    const QString path = request.path.mid(apiPrefix.size());
    // The WebSocket path is left to the service before logging and scripts, so it appears in no
    // log and cannot be scripted.
    if (path == u"ws")
        return false;
    // Logged before the scripts are looked up, so requests that get a scripted reply are in the
    // log too.
    if (testControls_) {
        requests_.append({.method = request.method,
                          .path = path,
                          .query = request.query.toString(QUrl::FullyEncoded),
                          .tokenSent = !request.header("authorization").isEmpty(),
                          .body = request.body});
    }
    // A used-up queue stays in the hash, so finding the path is not enough; the queue may be
    // empty.
    auto scripted = scripts_.find(path);
    if (scripted == scripts_.end() || scripted->isEmpty())
        return false;
    // Copied first, because dequeue() may remove the entry. With times 2, the first request counts
    // it down to 1 and it stays at the head; the second brings it to 0 and it goes.
    const ScriptedReply next = scripted->head();
    if (--scripted->head().times <= 0)
        scripted->dequeue();
    // Captures copies, since it may run from the timer long after this function has returned.
    const auto answer = [reply, next] {
        if (next.close)
            reply(std::nullopt);
        else
            reply(HttpResponse{.status = next.status, .body = next.body, .contentType = next.contentType,
                               .headers = next.headers});
    };
    // Passing this as the context drops the pending reply if this object is destroyed before the
    // delay is over.
    if (next.delay.count() > 0)
        QTimer::singleShot(next.delay, this, answer);
    else
        answer();
    return true;
}

// Gives no value for an unknown control or a wrong method, which intercept() turns into a 404.
std::optional<HttpResponse> AccountApi::control(const HttpRequest& request)
{
    const QString what = request.path.mid(controlPrefix.size());
    const QJsonObject body = bodyOf(request);
    if (request.method == "GET" && what == u"requests") {
        QJsonArray logged;
        for (const LoggedRequest& entry : requests_)
            logged.append(loggedAsJson(entry));
        return HttpResponse{.status = 200, .body = QJsonDocument(logged).toJson(QJsonDocument::Compact)};
    }
    if (request.method != "POST")
        return std::nullopt;
    if (what == u"reset") {
        reset();
        return ok();
    }
    if (what == u"script") {
        // Missing fields mean status 200, no delay and one use. A times of 0 or -3 is raised to 1.
        ScriptedReply reply{.status = body.value(u"status").toInt(200),
                            .body = textIn(body, "body").toUtf8(),
                            .delay = std::chrono::milliseconds(body.value(u"delay_ms").toInt()),
                            .close = body.value(u"close").toBool(),
                            .times = std::max(1, body.value(u"times").toInt(1))};
        if (body.value(u"location").isString())
            reply.headers.append({"Location", textIn(body, "location").toUtf8()});
        script(textIn(body, "path"), reply);
        return ok();
    }
    if (what == u"account") {
        const QString userName = textIn(body, "username");
        if (userName.isEmpty())
            return refused(400, QStringLiteral("A user name is needed."));
        // Works on a copy of the known account, or on a new one that has agreed to the current
        // terms, and stores it whole at the end. Fields absent from the body therefore keep their
        // values.
        StandInAccount account = store_.find(userName) ? *store_.find(userName)
                                                       : StandInAccount{.userName = userName,
                                                                        .agreedTerms = store_.termsVersion()};
        // Testing for a string tells a missing field from an empty one: "" does clear the value.
        if (body.value(u"password").isString())
            account.password = textIn(body, "password");
        if (body.value(u"name").isString())
            account.name = textIn(body, "name");
        if (body.value(u"email").isString())
            account.email = textIn(body, "email");
        // A missing or unknown word leaves the approval as it was.
        if (const auto approval = approvalNamed(textIn(body, "approval")))
            account.approval = *approval;
        if (body.value(u"terms").isString())
            account.agreedTerms = textIn(body, "terms");
        // Three cases: no key keeps the limit, a number such as 30 sets it, and null or another
        // type removes it.
        if (body.contains(u"minutes_limit"))
            account.minutesLimit = body.value(u"minutes_limit").isDouble()
                ? std::optional(body.value(u"minutes_limit").toDouble()) : std::nullopt;
        if (body.value(u"minutes_used").isDouble())
            account.minutesUsed = body.value(u"minutes_used").toDouble();
        store_.put(account);
        return ok();
    }
    if (what == u"terms") {
        // With a new version, accounts that agreed to a different one are refused with "terms"
        // until they agree again.
        store_.setTerms(textIn(body, "version"), body.value(u"blocks").toArray());
        return ok();
    }
    return std::nullopt;
}

void AccountApi::addRoutes()
{
    using Handler = HttpResponse (AccountApi::*)(const HttpRequest&);
    // The inner lambda outlives this function, so it holds the handler by value. Paths are given
    // without the api prefix.
    const auto add = [this](const QByteArray& method, const char* path, Handler handler) {
        service_.route(method, QString::fromLatin1(path), [this, handler](const HttpRequest& request) {
            return (this->*handler)(request);
        });
    };
    add("GET", "account", &AccountApi::accountStatus);
    add("POST", "login", &AccountApi::login);
    add("POST", "signup", &AccountApi::signup);
    add("POST", "signup/verify", &AccountApi::signupVerify);
    add("POST", "signup/resend", &AccountApi::signupResend);
    add("POST", "password/forgot", &AccountApi::passwordForgot);
    add("POST", "password/reset", &AccountApi::passwordReset);
    add("POST", "password/change", &AccountApi::passwordChange);
    add("GET", "terms", &AccountApi::terms);
    add("POST", "terms/agree", &AccountApi::termsAgree);
    add("POST", "logout", &AccountApi::logout);
}

// The pointer leads into the store, so a change made through it is kept without put().
StandInAccount* AccountApi::holder(const HttpRequest& request)
{
    const QString token = bearerToken(request);
    return token.isEmpty() ? nullptr : store_.holder(token);
}

HttpResponse AccountApi::accountStatus(const HttpRequest& request)
{
    const StandInAccount* account = holder(request);
    if (!account)
        return signedOut();
    // Approval is checked before the terms: a pending account that also has old terms is told
    // "pending".
    switch (account->approval) {
    case StandInAccount::Approval::unverified:
        return refused(403, QStringLiteral("Please confirm your e-mail address first."), QStringLiteral("unverified"));
    case StandInAccount::Approval::pending:
        return refused(403, QStringLiteral("Your account is waiting for approval."), QStringLiteral("pending"));
    case StandInAccount::Approval::declined:
        return refused(403, QStringLiteral("This account was not approved."), QStringLiteral("declined"));
    case StandInAccount::Approval::approved:
        break;
    }
    if (account->agreedTerms != store_.termsVersion())
        return refused(403, QStringLiteral("Please accept the Terms of Use."), QStringLiteral("terms"));
    QJsonObject reply{{QStringLiteral("username"), account->userName},
                      {QStringLiteral("minutes_used"), account->minutesUsed}};
    // An account without a limit gets no such key, rather than a null or a zero.
    if (account->minutesLimit)
        reply.insert(QStringLiteral("minutes_limit"), *account->minutesLimit);
    // Called last, so it can also replace the keys set above.
    if (extendStatus)
        extendStatus(reply);
    return HttpResponse::json(200, reply);
}

HttpResponse AccountApi::login(const HttpRequest& request)
{
    const QJsonObject body = bodyOf(request);
    const StandInAccount* account = store_.findByLogin(textIn(body, "username"));
    // An unknown user and a wrong password get the same answer, so the reply does not tell which
    // it was.
    if (!account || account->password != textIn(body, "password"))
        return refused(401, QStringLiteral("The user name or password is wrong."));
    // Only declined accounts are turned away. Unverified and pending ones get a token, which
    // signupVerify() needs to find them, and learn their state from "status".
    if (account->approval == StandInAccount::Approval::declined)
        return refused(403, QStringLiteral("This account was not approved."), QStringLiteral("declined"));
    return ok({{QStringLiteral("token"), signInToken(account->userName)},
               {QStringLiteral("username"), account->userName},
               {QStringLiteral("email"), account->email},
               {QStringLiteral("status"), QLatin1String(approvalWord(account->approval))},
               {QStringLiteral("needs_terms"), account->agreedTerms != store_.termsVersion()}});
}

HttpResponse AccountApi::signup(const HttpRequest& request)
{
    const QJsonObject body = bodyOf(request);
    const QString userName = textIn(body, "username");
    const QString email = textIn(body, "email");
    if (userName.isEmpty() || email.isEmpty() || textIn(body, "password").isEmpty())
        return refused(400, QStringLiteral("Please fill in every field."));
    // Only the JSON value true counts; "true" as text or the number 1 is refused.
    if (body.value(u"agree") != QJsonValue(true))
        return refused(400, QStringLiteral("Please accept the Terms of Use."));
    if (store_.find(userName))
        return refused(409, QStringLiteral("That user name is taken."));
    // Finds the address whatever its letter case, and also a user name that is spelled exactly
    // like it.
    if (store_.findByLogin(email))
        return refused(409, QStringLiteral("There is already an account with that e-mail address."));
    // Stored before signInToken() runs, so the new token has an account to lead to.
    store_.put({.userName = userName,
                .password = textIn(body, "password"),
                .name = textIn(body, "name"),
                .email = email,
                .approval = StandInAccount::Approval::unverified,
                .agreedTerms = store_.termsVersion()});
    return ok({{QStringLiteral("token"), signInToken(userName)}, {QStringLiteral("username"), userName}});
}

HttpResponse AccountApi::signupVerify(const HttpRequest& request)
{
    StandInAccount* account = holder(request);
    if (!account)
        return signedOut();
    if (textIn(bodyOf(request), "code") != AccountStore::code)
        return refused(400, QStringLiteral("That code isn't right."));
    // Only an unverified account moves on, to pending. Sending the code again later does not set
    // an approved account back.
    if (account->approval == StandInAccount::Approval::unverified)
        account->approval = StandInAccount::Approval::pending;
    return ok({{QStringLiteral("status"), QLatin1String(approvalWord(account->approval))}});
}

HttpResponse AccountApi::signupResend(const HttpRequest& request)
{
    // No code is sent or made, as the accepted one is the constant AccountStore::code.
    return holder(request) ? ok() : signedOut();
}

HttpResponse AccountApi::passwordForgot(const HttpRequest&)
{
    // Whether the account exists is not told.
    return ok();
}

HttpResponse AccountApi::passwordReset(const HttpRequest& request)
{
    const QJsonObject body = bodyOf(request);
    StandInAccount* account = store_.findByLogin(textIn(body, "login"));
    // An unknown login is answered like a wrong code, so the reply does not give away which
    // accounts exist.
    if (!account || textIn(body, "code") != AccountStore::code)
        return refused(400, QStringLiteral("That code isn't right."));
    if (textIn(body, "password").isEmpty())
        return refused(400, QStringLiteral("Please choose a password."));
    account->password = textIn(body, "password");
    return ok({{QStringLiteral("username"), account->userName}});
}

HttpResponse AccountApi::passwordChange(const HttpRequest& request)
{
    StandInAccount* account = holder(request);
    if (!account)
        return signedOut();
    const QJsonObject body = bodyOf(request);
    if (textIn(body, "current") != account->password)
        return refused(400, QStringLiteral("The current password is wrong."));
    if (textIn(body, "password").isEmpty())
        return refused(400, QStringLiteral("Please choose a password."));
    account->password = textIn(body, "password");
    return ok();
}

HttpResponse AccountApi::terms(const HttpRequest&)
{
    // Needs no token, so the terms can be read before there is an account.
    return HttpResponse::json(200, {{QStringLiteral("version"), store_.termsVersion()},
                                    {QStringLiteral("blocks"), store_.termsBlocks()}});
}

HttpResponse AccountApi::termsAgree(const HttpRequest& request)
{
    StandInAccount* account = holder(request);
    if (!account)
        return signedOut();
    // The client names the version it showed. If the terms went from 1 to 2 meanwhile, agreeing to
    // 1 is refused and nothing is recorded.
    if (textIn(bodyOf(request), "version") != store_.termsVersion())
        return refused(409, QStringLiteral("The Terms of Use have changed. Please read them again."),
                       QStringLiteral("changed"));
    account->agreedTerms = store_.termsVersion();
    return ok({{QStringLiteral("username"), account->userName}});
}

HttpResponse AccountApi::logout(const HttpRequest& request)
{
    const QString token = bearerToken(request);
    // A token without a holder in the store is left alone, even if the service accepts it. The
    // answer is ok either way, so signing out twice does no harm.
    if (!token.isEmpty() && store_.holder(token)) {
        store_.revoke(token);
        service_.forbidToken(token);
    }
    return ok();
}
