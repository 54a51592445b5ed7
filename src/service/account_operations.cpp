// The operations of the account forms: sign-in, sign-up, the e-mail code,
// passwords and the Terms of Use.

#include "service/account.h"

#include "platform/app_version.h"
#include "platform/json.h"
#include "platform/system_info.h"
#include "platform/user_defaults.h"
#include "service/account_words.h"
#include "service/service_client.h"

#include <QJsonArray>

namespace {

using SignInError = Account::SignInError;

const QString unreachable = QStringLiteral("Couldn't reach the server. Check your internet connection and try again.");
const QString signInFailed = QStringLiteral("Signing in didn't work. Please try again.");
const QString didNotWork = QStringLiteral("That didn't work. Please try again.");
// A sign-in changes nothing at the service but the device's sessions: it
// may go out once more after a dropped connection.
constexpr int signInResends = 1;
const QString termsUnavailable =
    QStringLiteral("Couldn't load the Terms of Use. Check your internet connection and try again.");

std::optional<QString> stringIn(const QJsonObject& reply, QStringView key)
{
    return jsonAs<QString>(reply.value(key));
}

// A reply without "ok", an empty one included, counts as failed.
bool isOk(const QJsonObject& reply)
{
    return jsonAs<bool>(reply.value(u"ok")) == true;
}

// The service's own sentence goes before the fallback.
SignInError failure(const QJsonObject& reply, const QString& fallback)
{
    return {stringIn(reply, u"error").value_or(fallback)};
}

// The reply's blocks, or nothing when one of them is not an object of texts.
std::optional<QList<Account::TermsBlock>> termsBlocks(const QJsonArray& blocks)
{
    QList<Account::TermsBlock> read;
    for (const QJsonValue& value : blocks) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject block = value.toObject();
        for (const QJsonValue& field : block) {
            // Every field is checked, not only the two read below: a block with a number in some
            // third field makes the whole text count as unreadable, rather than showing the terms
            // with a part left out.
            if (!field.isString())
                return std::nullopt;
        }
        // The size is taken before the block is added, so the first block gets 0 and the second 1.
        read.append({.id = int(read.size()),
                     .kind = stringIn(block, u"type").value_or(QStringLiteral("p")),
                     .text = stringIn(block, u"text").value_or(QString())});
    }
    return read;
}

}  // namespace

// Exactly one of `failed` and `replied` is called for an answer. The HTTP status is not looked at
// here: a refusal by the service reaches `replied`, and the caller tells it from success by the
// dictionary. With `auth`, the token is the one stored at the moment of sending.
void Account::post(const QString& endpoint, const QJsonObject& body, bool auth, const Done& failed, Reply replied,
                   const int resends)
{
    client_->send(ServiceRequest::post(endpoint, timing_.postTimeout)
                      .withBody(body)
                      .withToken(auth ? storedToken() : std::nullopt)
                      .withResends(resends),
                  [failed, replied = std::move(replied)](const ServiceReply& reply) {
                      if (!reply.reached())
                          failed(SignInError{unreachable});
                      else
                          replied(reply.dictionary());
                  });
}

void Account::signIn(const QString& login, const QString& password, Done done)
{
    const QJsonObject body{{QStringLiteral("username"), login},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("device"), deviceName()},
                           {QStringLiteral("version"), appVersion()},
                           {QStringLiteral("app"), applicationIdentifier}};
    post(QStringLiteral("login"), body, false, done, [this, login, done](const QJsonObject& reply) {
        const std::optional<QString> token = stringIn(reply, u"token");
        // An "ok" without a token is a failure too, as nothing could be stored to stay signed in
        // with. Up to here nothing of the account has changed, so a failed sign-in leaves the
        // earlier state and token alone.
        if (!isOk(reply) || !token) {
            done(failure(reply, signInFailed));
            return;
        }
        // Stored before any state is set: the refresh in signedIn() reads the token back, and
        // would sign out again if there were none.
        saveToken(*token);
        // The name the service gives is preferred to what was typed in the form.
        const QString userName = stringIn(reply, u"username").value_or(login);
        storeUserName(userName);
        // Must come before the states below, since the unverified one reads the address back from
        // the defaults. A reply without an address leaves the one stored earlier.
        if (const std::optional<QString> email = stringIn(reply, u"email"))
            defaults_.setValue(accountEmailKey, *email);
        // The order decides when several apply: a reply with status "pending" and needs_terms true
        // becomes pending, and the terms are left for later. A missing status goes on to the terms
        // check.
        const QString status = stringIn(reply, u"status").value_or(QString());
        if (status == u"unverified")
            setState(State::unverified(storedEmail()));
        else if (status == u"pending")
            setState(State::pending());
        else if (jsonAs<bool>(reply.value(u"needs_terms")) == true)
            setState(State::needsTerms(userName));
        else
            signedIn(userName);
        done({});
    }, signInResends);
}

// The sign-in's reply says nothing of the minutes: the account's status
// does, asked for at once.
void Account::signedIn(const QString& userName)
{
    // Set before the service is asked, so the user is signed in without waiting for the minutes.
    // The answer to the refresh can still change the state, for example to blocked.
    setState(State::signedIn(userName));
    refresh();
}

void Account::signUp(const QString& name, const QString& email, const QString& userName, const QString& password,
                     Done done)
{
    const QJsonObject body{{QStringLiteral("name"), name},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("username"), userName},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("agree"), true},
                           {QStringLiteral("device"), deviceName()},
                           {QStringLiteral("version"), appVersion()},
                           {QStringLiteral("app"), applicationIdentifier}};
    // Unlike the sign-in, this goes out once only, as `resends` keeps its default of 0: sending it
    // again after a dropped connection could ask for the same account twice.
    post(QStringLiteral("signup"), body, false, done, [this, email, userName, done](const QJsonObject& reply) {
        const std::optional<QString> token = stringIn(reply, u"token");
        if (!isOk(reply) || !token) {
            done(failure(reply, didNotWork));
            return;
        }
        // The new account has a token before its address is confirmed; verify() and resendCode()
        // send it to say whose code is meant.
        saveToken(*token);
        storeUserName(stringIn(reply, u"username").value_or(userName));
        defaults_.setValue(accountEmailKey, email);
        // The reply's status is not consulted: a new account begins as unverified, with the
        // address from the form.
        setState(State::unverified(email));
        done({});
    });
}

void Account::verify(const QString& code, Done done)
{
    post(QStringLiteral("signup/verify"), {{QStringLiteral("code"), code}}, true, done,
         [this, done](const QJsonObject& reply) {
             if (isOk(reply)) {
                 // The reply only says that the account is approved. The refresh fetches the
                 // state, name and minutes, and `done` waits for it, so the form reports success
                 // when the state has been updated.
                 if (stringIn(reply, u"status") == u"approved") {
                     refresh([done] { done({}); });
                     return;
                 }
                 // This also starts the approval poll, through setState().
                 setState(State::pending());
                 done({});
             } else if (stringIn(reply, u"reason") == u"signed_out") {
                 // Reported without an error: the signed-out state is the outcome, and it is set
                 // before `done` runs.
                 logout();
                 done({});
             } else {
                 done(failure(reply, didNotWork));
             }
         });
}

// Leaves the account state as it is; only the form hears the result.
void Account::resendCode(Done done)
{
    post(QStringLiteral("signup/resend"), {}, true, done, [done](const QJsonObject& reply) {
        done(isOk(reply) ? std::nullopt : std::optional(failure(reply, didNotWork)));
    });
}

void Account::forgotPassword(const QString& login, Done done)
{
    const QJsonObject body{{QStringLiteral("login"), login}, {QStringLiteral("app"), applicationIdentifier}};
    post(QStringLiteral("password/forgot"), body, false, done, [done](const QJsonObject& reply) {
        done(isOk(reply) ? std::nullopt : std::optional(failure(reply, didNotWork)));
    });
}

void Account::resetPassword(const QString& login, const QString& code, const QString& password, Done done)
{
    const QJsonObject body{{QStringLiteral("login"), login},
                           {QStringLiteral("code"), code},
                           {QStringLiteral("password"), password}};
    post(QStringLiteral("password/reset"), body, false, done, [this, login, password, done](const QJsonObject& reply) {
        if (!isOk(reply)) {
            done(failure(reply, didNotWork));
            return;
        }
        // `done` is handed on rather than called here, so the form hears once, after the sign-in
        // with the new password. If that sign-in fails, its error is what the form gets, although
        // the password has already been changed.
        signIn(stringIn(reply, u"username").value_or(login), password, done);
    });
}

void Account::changePassword(const QString& current, const QString& password, Done done)
{
    const QJsonObject body{{QStringLiteral("current"), current}, {QStringLiteral("password"), password}};
    post(QStringLiteral("password/change"), body, true, done, [this, done](const QJsonObject& reply) {
        if (isOk(reply)) {
            done({});
            return;
        }
        // Here the form gets the error as well as the new state, unlike in verify(). Other
        // failures, such as a refused current password, leave the user signed in.
        if (stringIn(reply, u"reason") == u"signed_out")
            logout();
        done(failure(reply, didNotWork));
    });
}

void Account::loadTerms(TermsDone done)
{
    // Sent without a token, so the terms can be read before there is an account.
    client_->send(ServiceRequest::get(QStringLiteral("terms"), timing_.termsTimeout),
                  [done = std::move(done)](const ServiceReply& reply) {
                      // The status is not looked at: well-formed terms are terms.
                      const QJsonObject terms = reply.dictionary();
                      const std::optional<QString> version = stringIn(terms, u"version");
                      const std::optional<QJsonArray> blocks = jsonAs<QJsonArray>(terms.value(u"blocks"));
                      std::optional<QList<TermsBlock>> read;
                      // `read` stays empty for an unreachable service, a missing version or
                      // blocks, and a malformed block, which all end in the same sentence. An
                      // empty list of blocks is still a valid result: terms with a version and no
                      // text.
                      if (reply.reached() && version && blocks)
                          read = termsBlocks(*blocks);
                      if (read)
                          done(Terms{*version, *read});
                      else
                          done(SignInError{termsUnavailable});
                  });
}

void Account::agreeToTerms(const QString& version, Done done)
{
    // There is no account to agree for. The state says so, and `done` runs before this method
    // returns, with no error of its own.
    if (!storedToken()) {
        setState(State::signedOut());
        done({});
        return;
    }
    post(QStringLiteral("terms/agree"), {{QStringLiteral("version"), version}}, true, done,
         [this, done](const QJsonObject& reply) {
             if (isOk(reply)) {
                 // The refresh that follows brings the minutes, and corrects the state if
                 // something else still stands in the way.
                 signedIn(stringIn(reply, u"username").value_or(storedUserName()));
                 done({});
                 return;
             }
             const std::optional<QString> reason = stringIn(reply, u"reason");
             // A reason such as "pending" is an account state, so apply() sets it and the form has
             // no error to show. The reason "changed" is kept apart because apply() would take the
             // unknown word for a blocked account; like a reply without a reason, it becomes an
             // error in the form and the state stays.
             if (reason && *reason != u"changed") {
                 apply(*reason, stringIn(reply, u"error").value_or(QString()));
                 done({});
                 return;
             }
             done(failure(reply, didNotWork));
         });
}
