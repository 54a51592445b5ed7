/*
 * Finds out whether the service offers a newer release and publishes the answer as state that
 * other code can watch. start() supplies the account and sets the timer; from then on each tick
 * runs check(), which sends the current version with the token. readCheck() drops unusable
 * replies, offerIn() builds a release from the rest, and setState() signals what changed. The
 * skipped version sits in the user defaults and the put-off one in memory; shouldPrompt() weighs
 * both against the state.
 */
#include "service/updates.h"

#include "platform/file_manager.h"
#include "platform/json.h"
#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_words.h"
#include "service/service_client.h"

#include <QJsonDocument>

#include <cmath>

namespace {

const QString skippedUpdateKey = QStringLiteral("skippedUpdate");

// A decimal integer with at most one sign in front, within 64 bits; anything
// else, spaces and letters included, counts as 0.
qint64 versionNumber(QStringView piece)
{
    qsizetype at = 0;
    const bool negative = piece.startsWith(u'-');
    if (negative || piece.startsWith(u'+'))
        ++at;
    // True for an empty piece and for a lone sign, as neither has a digit to sum.
    if (at == piece.size())
        return 0;
    // Summed towards the sign's side, so that the lowest number still fits.
    qint64 number = 0;
    for (; at < piece.size(); ++at) {
        const char16_t c = piece[at].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        const int digit = negative ? -(c - u'0') : c - u'0';
        // Overflow rejects the whole piece instead of clipping it: 9223372036854775808 fails on
        // its last 8 and counts as 0, while the same digits behind a minus sign still fit.
        if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, digit, &number))
            return 0;
    }
    return number;
}

QList<qint64> versionNumbers(const QString& version)
{
    QList<qint64> numbers;
    // Empty pieces vanish rather than count as 0, so "1..2" gives 1 and 2, just like "1.2".
    for (const QStringView piece : QStringView(version).split(u'.', Qt::SkipEmptyParts))
        numbers.append(versionNumber(piece));
    return numbers;
}

// A JSON number that is a whole number within 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    const std::optional<double> number = jsonAs<double>(value);
    // The bound has to be tested before the cast, because converting a double outside the 64-bit
    // range is undefined behaviour.
    if (!number || std::trunc(*number) != *number || std::abs(*number) >= 0x1p63)
        return std::nullopt;
    return qint64(*number);
}

// The change records when the value is a list of objects only; any other
// value makes no change log. Records without a version are left out.
QList<UpdateChanges> changesIn(const QJsonValue& value)
{
    const std::optional<QJsonArray> array = jsonAs<QJsonArray>(value);
    if (!array)
        return {};
    QList<UpdateChanges> changes;
    for (const QJsonValue& element : *array) {
        if (!element.isObject())
            return {};
        if (const std::optional<UpdateChanges> record = UpdateChanges::parse(element.toObject()))
            changes.append(*record);
    }
    return changes;
}

}  // namespace

Updates::Updates(UserDefaults& defaults, UpdatesTiming timing, QString currentVersion, QObject* parent)
    : QObject(parent)
    , showFile(showInFileManager)
    , defaults_(defaults)
    , timing_(timing)
    , currentVersion_(std::move(currentVersion))
{
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
}

QString Updates::skipped() const
{
    return defaults_.stringValue(skippedUpdateKey).value_or(QString());
}

void Updates::setSkipped(const QString& version)
{
    // An unset key reads as empty, so setting an empty version while nothing is stored neither
    // writes nor signals.
    if (version == skipped())
        return;
    defaults_.setValue(skippedUpdateKey, version);
    emit skippedChanged(version);
}

void Updates::setLater(const QString& version)
{
    if (version == later_)
        return;
    later_ = version;
    emit laterChanged(version);
}

void Updates::setWindowOpen(bool open)
{
    if (open == windowOpen_)
        return;
    windowOpen_ = open;
    emit windowOpenChanged(open);
}

void Updates::start(Account& account)
{
    account_ = &account;
    // The timer first fires after a whole interval, hence the direct check that follows.
    timer_.start(timing_.checkInterval);
    check();
}

void Updates::check(std::function<void()> done)
{
    // The pointer clears itself when the account is destroyed, so later ticks end here without a
    // request.
    const std::optional<QString> token = account_ ? account_->storedToken() : std::nullopt;
    if (!token) {
        if (done)
            done();
        return;
    }
    // The reply may arrive after this object is gone; the guarded pointer skips the reading then,
    // but `done` still runs.
    const QPointer<Updates> self(this);
    account_->client().send(ServiceRequest::get(QStringLiteral("account"), timing_.checkTimeout)
                                .withQuery(versionQuery(currentVersion_))
                                .withToken(token),
                            [self, done = std::move(done)](const ServiceReply& reply) {
                                // Reading comes first, so that `done` finds the new state in
                                // place.
                                if (self)
                                    self->readCheck(reply);
                                if (done)
                                    done();
                            });
}

// Only an answer that is a JSON object counts; anything else changes
// nothing at all. Overlapping checks each apply their own answer.
void Updates::readCheck(const ServiceReply& reply)
{
    // A transport failure has no status, which also differs from 200.
    if (reply.status != 200)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isObject())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (now != lastChecked_) {
        lastChecked_ = now;
        emit lastCheckedChanged(lastChecked_);
    }
    const std::optional<Release> release = offerIn(document.object());
    if (!release) {
        setState(State::upToDate());
        return;
    }
    // The download of this very release goes on, or is done.
    const bool sameDownload = (state_.kind == State::Kind::downloading || state_.kind == State::Kind::downloaded)
        && state_.release == *release;
    // Equality covers notes, size and change log, so an edited note for the version being
    // downloaded sets the state back to available. A failed download is offered again at the next
    // successful check.
    if (!sameDownload)
        setState(State::available(*release));
}

std::optional<UpdateRelease> Updates::offerIn(const QJsonObject& answer) const
{
    const std::optional<QJsonObject> latest = jsonAs<QJsonObject>(answer.value(u"latest"));
    // A missing "app" compares unequal to the identifier and rejects the offer too.
    if (!latest || latest->isEmpty() || jsonAs<QString>(latest->value(u"app")) != applicationIdentifier)
        return std::nullopt;
    const std::optional<QString> version = jsonAs<QString>(latest->value(u"version"));
    if (!version || !isNewer(*version, currentVersion_))
        return std::nullopt;
    // Missing notes or size don't spoil an offer. The change log is read from the top of the
    // answer, not from "latest".
    return Release{.version = *version,
                   .notes = jsonAs<QString>(latest->value(u"notes")).value_or(QString()),
                   .size = wholeNumber(latest->value(u"size")).value_or(0),
                   .changes = changesIn(answer.value(u"changes"))};
}

bool Updates::isNewer(const QString& candidate, const QString& current)
{
    const QList<qint64> offered = versionNumbers(candidate);
    const QList<qint64> running = versionNumbers(current);
    for (qsizetype i = 0; i < std::max(offered.size(), running.size()); ++i) {
        // value() gives 0 past the end of the shorter list, so 1.2 equals 1.2.0. The first
        // difference decides: 1.10 beats 1.9 because 10 > 9.
        const qint64 a = offered.value(i);
        const qint64 b = running.value(i);
        if (a != b)
            return a > b;
    }
    return false;
}

bool Updates::shouldPrompt() const
{
    // Downloading, downloaded and failed states carry a release as well, but never prompt.
    return state_.kind == State::Kind::available && state_.release.version != skipped()
        && state_.release.version != later_;
}

void Updates::setState(const State& state)
{
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged(state_);
}
