/*
 * Keeps one account state in step with the stored token and the service's answers. A refresh waits
 * until the token store has loaded, sends the token with a status request, and turns the reply
 * into a state, the user name and the minutes. A state of pending starts a timed poll, which runs
 * the same refresh until the state is another one. Answers arrive later than they were asked for,
 * so each is checked against the token or the poll number it belongs to before it counts.
 */
#include "service/account.h"

#include "platform/json.h"
#include "platform/user_defaults.h"
#include "service/account_words.h"
#include "service/service_client.h"
#include "service/token_store.h"

Account::Account(const ServiceConfig& config, std::unique_ptr<TokenStore> tokens, UserDefaults& defaults,
                 AccountTiming timing, QObject* parent)
    : QObject(parent)
    , tokens_(std::move(tokens))
    , defaults_(defaults)
    , timing_(timing)
    , client_(new ServiceClient(config, this))
{
    // Single shot, because the next wait is started only after an answer has come: a slow service
    // never has two requests of one poll open.
    pollTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { pollStep(poll_); });
    connect(tokens_.get(), &TokenStore::keychainFailedChanged, this, &Account::signInKeptChanged);
}

Account::~Account() = default;

std::optional<double> Account::minutesLeft() const
{
    if (!minutesLimit_)
        return std::nullopt;
    // With a limit of 60 and 75 minutes used this gives 0, not -15.
    return std::max(0.0, *minutesLimit_ - minutesUsed_);
}

QUrl Account::baseUrl() const
{
    return client_->config().baseUrl;
}

QUrl Account::socketUrl() const
{
    return client_->config().socketUrl();
}

QUrl Account::termsUrl() const
{
    return client_->config().termsUrl;
}

std::optional<QString> Account::storedToken() const
{
    return tokens_->token();
}

bool Account::signInKept() const
{
    return !tokens_->keychainFailed();
}

// The minutes belong to the account of the token: a new token, or none,
// leaves nothing known about them until the service is asked.
void Account::saveToken(const QString& token)
{
    tokens_->save(token);
    setMinutes(std::nullopt, 0);
}

void Account::deleteToken()
{
    tokens_->remove();
    setMinutes(std::nullopt, 0);
}

void Account::refresh(std::function<void()> done)
{
    if (tokens_->isLoaded()) {
        requestStatus(std::move(done));
        return;
    }
    // The connection must end after one signal, since `done` is moved out of the lambda when it
    // runs.
    connect(tokens_.get(), &TokenStore::loaded, this,
            [this, done = std::move(done)]() mutable { requestStatus(std::move(done)); },
            Qt::SingleShotConnection);
}

void Account::requestStatus(std::function<void()> done)
{
    const std::optional<QString> token = storedToken();
    // Without a token nothing is sent, and `done` runs before this method returns.
    if (!token) {
        setState(State::signedOut());
        if (done)
            done();
        return;
    }
    client_->send(
        ServiceRequest::get(QStringLiteral("account"), timing_.statusTimeout).withQuery(versionQuery()).withToken(token),
        [this, token, done = std::move(done)](const ServiceReply& reply) {
            // An answer about a token that has since been signed out or
            // replaced says nothing about the account as it is now.
            if (storedToken() == token)
                readStatus(reply);
            // Runs for a dropped answer too, so that a caller waiting for it, such as the poll,
            // can go on.
            if (done)
                done();
        });
}

void Account::readStatus(const ServiceReply& reply)
{
    // The service can't be reached: a stored token still counts as signed in.
    if (!reply.reached()) {
        setState(State::signedIn(storedUserName()));
        return;
    }
    const QJsonObject status = reply.dictionary();
    const std::optional<QString> userName = jsonAs<QString>(status.value(u"username"));
    if (reply.status == 200 && userName) {
        storeUserName(*userName);
        // A reply without a limit means no limit, and missing used minutes count as 0. The minutes
        // are set before the state, so that listeners of the state already find them.
        setMinutes(jsonAs<double>(status.value(u"minutes_limit")),
                   jsonAs<double>(status.value(u"minutes_used")).value_or(0));
        setState(State::signedIn(*userName));
        return;
    }
    // Deliberately also for a reply without a reason, such as an error page
    // of a proxy: the client then signs out.
    apply(jsonAs<QString>(status.value(u"reason")).value_or(QStringLiteral("signed_out")),
          jsonAs<QString>(status.value(u"error")).value_or(QString()));
}

void Account::apply(const QString& reason, const QString& error)
{
    const std::optional<QString> message = error.isEmpty() ? std::nullopt : std::optional(error);
    if (reason == u"signed_out" || reason == u"declined") {
        // The token goes first: whoever hears of the signed-out state finds none stored.
        deleteToken();
        setState(State::signedOut(message));
    } else if (reason == u"terms") {
        setState(State::needsTerms(storedUserName()));
    } else if (reason == u"unverified") {
        setState(State::unverified(storedEmail()));
    } else if (reason == u"pending") {
        setState(State::pending());
    } else {
        // A reason word not known here also ends up blocked. The token stays, so a later refresh
        // can still bring the account back.
        setState(State::blocked(
            message.value_or(QStringLiteral("Captions can't be used on this account right now."))));
    }
}

void Account::logout()
{
    // The request takes its own copy of the token, which is why it is built before the token is
    // deleted below.
    if (const std::optional<QString> token = storedToken()) {
        client_->send(ServiceRequest::post(QStringLiteral("logout"), timing_.signOutTimeout).withToken(token),
                      [](const ServiceReply&) {});
    }
    deleteToken();
    stopWaiting();
    setState(State::signedOut());
}

void Account::setState(const State& state)
{
    if (state != state_) {
        state_ = state;
        emit stateChanged(state_);
    }
    // Outside the comparison above, so that pending reported again restarts a poll that was
    // stopped. For a running poll it does nothing.
    if (state_.kind == State::Kind::pending)
        startWaiting();
}

void Account::setMinutes(std::optional<double> limit, double used)
{
    if (limit != minutesLimit_) {
        minutesLimit_ = limit;
        emit minutesLimitChanged(limit);
    }
    if (used != minutesUsed_) {
        minutesUsed_ = used;
        emit minutesUsedChanged(used);
    }
}

// The poll asks the service at most once per interval, only while the
// account is pending; its first request comes one interval after the
// account became pending.
void Account::startWaiting()
{
    // A poll's own answer of pending comes through here as well; it must not start a second poll,
    // as pollStep sets the timer again itself.
    if (waiting_)
        return;
    waiting_ = true;
    ++poll_;
    pollTimer_.start(timing_.approvalPoll);
}

void Account::pollStep(quint64 poll)
{
    if (!waiting_ || poll != poll_)
        return;
    // Something other than the poll has moved the state on, so the poll ends without calling
    // onApproved.
    if (state_.kind != State::Kind::pending) {
        stopWaiting();
        return;
    }
    refresh([this, poll] {
        // The poll may have been stopped while the request was out. If poll 1 is stopped by a
        // logout, the number becomes 2, and the answer still holding 1 does nothing.
        if (!waiting_ || poll != poll_)
            return;
        if (state_.kind == State::Kind::signedIn) {
            // Stopped before the callback, which therefore finds no poll running.
            stopWaiting();
            if (onApproved)
                onApproved();
            return;
        }
        // Also reached when the state is now, say, needsTerms: the next step then sees that it is
        // not pending and stops.
        pollTimer_.start(timing_.approvalPoll);
    });
}

void Account::stopWaiting()
{
    waiting_ = false;
    ++poll_;
    pollTimer_.stop();
}

QString Account::storedUserName() const
{
    return defaults_.stringValue(accountUsernameKey).value_or(QString());
}

QString Account::storedEmail() const
{
    return defaults_.stringValue(accountEmailKey).value_or(QString());
}

void Account::storeUserName(const QString& userName)
{
    defaults_.setValue(accountUsernameKey, userName);
}
