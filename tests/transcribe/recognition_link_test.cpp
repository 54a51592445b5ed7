/*
 * Runs a RecognitionLink against a StandInService over a web socket and compares two views of it:
 * the events the service recorded and the reports the link made through its callbacks. The fixture
 * starts the service and accepts one token; a test then creates a link, attaches a Reports object,
 * starts the link and steers the service into refusing, stalling, dropping or staying silent.
 * Because the link works on its own queue, tests wait for a recorded event before they check or go
 * on. Where something must not happen, they send a later command or wait several retry times
 * first.
 */
#include "close_link.h"
#include "platform/system_info.h"
#include "service/stand_in_service.h"
#include "transcribe/recognition_link.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtEndian>

#include <bit>
#include <mutex>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Kind = ServiceEvent::Kind;

const QString token = QStringLiteral("token-of-a-signed-in-user");

// What the link reported through its callbacks, which run on its queue;
// the callbacks share it, so that it outlives them.
class Reports {
public:
    // Call this between create and start: the callbacks are then in place before the link can
    // report anything.
    static std::shared_ptr<Reports> of(RecognitionLink& link)
    {
        const auto reports = std::make_shared<Reports>();
        link.onText = [reports](const QString& all, const QString& settled) {
            reports->add([&] { reports->texts_.append({all, settled}); });
        };
        link.onSigning = [reports](bool signing) { reports->add([&] { reports->signing_.append(signing); }); };
        link.onConnection = [reports](bool up) { reports->add([&] { reports->connection_.append(up); }); };
        link.onDenied = [reports](const QString& reason, const QString& message) {
            reports->add([&] { reports->denials_.append({reason, message}); });
        };
        return reports;
    }

    QList<QPair<QString, QString>> texts() const { return read(texts_); }
    QList<bool> signing() const { return read(signing_); }
    QList<bool> connection() const { return read(connection_); }
    QList<QPair<QString, QString>> denials() const { return read(denials_); }

private:
    // The change runs before add returns, so the callbacks may capture their arguments by
    // reference.
    template <typename Change>
    void add(Change change)
    {
        std::lock_guard lock(mutex_);
        change();
    }
    // Returns a copy made under the lock, so a test can compare it while the link goes on adding.
    template <typename List>
    List read(const List& list) const
    {
        std::lock_guard lock(mutex_);
        return list;
    }

    mutable std::mutex mutex_;
    QList<QPair<QString, QString>> texts_;
    QList<bool> signing_;
    QList<bool> connection_;
    QList<QPair<QString, QString>> denials_;
};

// Waits that would be seconds in use; the keep-alive stays out of the way
// unless a test brings it in.
RecognitionLinkTiming quickTiming()
{
    // Scaling by 0.01 turns a wait of 10 s into 100 ms. The two values set below replace their
    // scaled ones; a handshake limit that short could run out on a loaded machine and add a
    // connection report that tests do not expect.
    RecognitionLinkTiming timing = RecognitionLinkTiming{}.scaled(0.01);
    timing.keepAliveTick = 1h;
    timing.handshakeTimeout = 5s;
    return timing;
}

class RecognitionLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so no test waits on a
        // service that does not listen.
        ASSERT_TRUE(service.listen());
        service.acceptToken(token);
    }

    void TearDown() override { closeLink(link); }

    void startLink(RecognitionLinkTiming timing = quickTiming(), bool showOffensive = true,
                   const QString& linkToken = token)
    {
        link = RecognitionLink::create(service.socketUrl(), linkToken, showOffensive, QStringLiteral("1.2.3"),
                                       timing);
        reports = Reports::of(*link);
        link->start();
    }

    // Keeps the event loop of the test running while it polls, and gives false after 10 s, so
    // callers must check the result.
    static bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, 10'000);
    }

    qsizetype count(Kind kind) const { return service.events(kind).size(); }

    // The count covers all connections since the service started, so n is a total: waiting for two
    // hellos means waiting for a reconnection.
    bool waitForEvents(Kind kind, qsizetype n)
    {
        return waitFor([&] { return count(kind) >= n; });
    }

    QList<QByteArray> commands() const
    {
        QList<QByteArray> texts;
        for (const ServiceEvent& event : service.events(Kind::command))
            texts.append(event.data);
        return texts;
    }

    // Sends a command and waits until the service has it: everything the link
    // queued before has then been sent too.
    void roundTrip()
    {
        // Counted commands may still be on their way: wait for this very one.
        const qsizetype before = count(Kind::command);
        link->send(QStringLiteral("end"));
        // The count rules out an "end" left from an earlier round trip, and the text rules out
        // another command arriving late. A failure here leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(waitFor([&] {
            const QList<QByteArray> sent = commands();
            return sent.size() > before && sent.last() == R"({"cmd": "end"})";
        }));
    }

    StandInService service;
    std::shared_ptr<RecognitionLink> link;
    std::shared_ptr<Reports> reports;
};

TEST_F(RecognitionLinkTest, HelloThenCommandsAsExactBytes)
{
    startLink(quickTiming(), false);
    // The link may not be open yet at this point; the start command has to reach the service all
    // the same. Waiting for it makes sure that the three calls after it meet an open connection.
    link->setActive(true);
    ASSERT_TRUE(waitForEvents(Kind::command, 1));
    link->send(QStringLiteral("end"));
    link->clear();
    link->setActive(false);
    ASSERT_TRUE(waitForEvents(Kind::command, 4));

    const QList<ServiceEvent> handshakes = service.events(Kind::handshake);
    ASSERT_EQ(handshakes.size(), 1);
    EXPECT_EQ(handshakes[0].data, QByteArray()) << "no subprotocol is asked for";

    const QList<ServiceEvent> hellos = service.events(Kind::hello);
    ASSERT_EQ(hellos.size(), 1);
    const QByteArray hello = hellos[0].data;
    const QJsonObject fields = QJsonDocument::fromJson(hello).object();
    // Writing the parsed object out again gives the same bytes only if the hello had no spaces and
    // its keys in the sorted order that QJsonObject uses.
    EXPECT_EQ(QJsonDocument(fields).toJson(QJsonDocument::Compact), hello) << "compact JSON";
    EXPECT_EQ(fields, (QJsonObject{{QStringLiteral("cmd"), QStringLiteral("hello")},
                                   {QStringLiteral("show_offensive"), false},
                                   {QStringLiteral("version"), QStringLiteral("1.2.3")},
                                   {QStringLiteral("app"), QStringLiteral("kelvo")},
                                   {QStringLiteral("os"), systemVersion()},
                                   {QStringLiteral("model"), hardwareModel()}}));

    // Unlike the hello, commands carry a space after the colon, so they are compared as bytes and
    // not as parsed JSON.
    EXPECT_EQ(commands(), (QList<QByteArray>{R"({"cmd": "start"})", R"({"cmd": "end"})",
                                             R"({"cmd": "clear"})", R"({"cmd": "stop"})"}));
    EXPECT_EQ(reports->connection(), QList<bool>{true});
}

TEST_F(RecognitionLinkTest, ActivityIsSentOnceAndSurvivesReconnection)
{
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    link->setActive(true);
    // The state does not change, so nothing may be sent. A second start would have reached the
    // service before the "end" of the round trip and would show in the list.
    link->setActive(true);
    roundTrip();
    EXPECT_EQ(commands(), (QList<QByteArray>{R"({"cmd": "start"})", R"({"cmd": "end"})"}));

    service.dropConnections();
    ASSERT_TRUE(waitForEvents(Kind::hello, 2));
    // The third command is the start that the link repeats by itself, as the test has not called
    // setActive again.
    ASSERT_TRUE(waitForEvents(Kind::command, 3));
    const QList<ServiceEvent> events = service.events();
    // Searching in the order of arrival shows that no other command slipped in between the second
    // hello and the start.
    const auto secondHello = std::find_if(events.begin(), events.end(), [](const ServiceEvent& e) {
        return e.kind == Kind::hello && e.connection == 2;
    });
    ASSERT_NE(secondHello, events.end());
    const auto next = std::find_if(secondHello + 1, events.end(), [](const ServiceEvent& e) {
        return e.kind == Kind::command;
    });
    ASSERT_NE(next, events.end());
    EXPECT_EQ(next->data, R"({"cmd": "start"})") << "the start command follows the hello after a reconnection";
    EXPECT_EQ(next->connection, 2);

    link->setActive(false);
    link->setActive(false);
    roundTrip();
    // The first two entries, start and end, belong to the first connection and were checked above.
    EXPECT_EQ(commands().mid(2), (QList<QByteArray>{R"({"cmd": "start"})", R"({"cmd": "stop"})",
                                                    R"({"cmd": "end"})"}));
}

TEST_F(RecognitionLinkTest, ClearWhileNotOpenEmptiesTheTextsAndSendsNothing)
{
    service.refuseHandshakes(503);
    startLink();
    // Once a handshake has been refused, the link has tried and is not open, which is the state
    // clear() is to meet.
    ASSERT_TRUE(waitForEvents(Kind::refused, 1));
    link->clear();
    ASSERT_TRUE(waitFor([&] { return !reports->texts().isEmpty(); }));
    EXPECT_EQ(reports->texts(), (QList<QPair<QString, QString>>{{QString(), QString()}}));

    service.refuseHandshakes(0);
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    // Had the clear been kept for later, it would have gone out before this "end".
    roundTrip();
    EXPECT_EQ(commands(), QList<QByteArray>{R"({"cmd": "end"})"});
}

TEST_F(RecognitionLinkTest, TextsMergeWithWhatEarlierConnectionsSettled)
{
    struct Case {
        const char* name;
        QString firstDone;     // reported by the first connection, which then drops
        QString firstCurrent;
        QByteArray message;    // the second connection's message
        QString all;
        QString settled;
    };
    // The parts that are not empty are joined with one space. What the first connection had as
    // current counts as settled after the drop: "A" and "P", then "D", give "A P D" for both
    // results. A part of one space is not empty, so " " and "C" give two spaces and "C". A "done"
    // that is not text reads as empty.
    const Case cases[] = {
        {"fresh", "", "", R"({"type":"text","done":"B","current":"C"})", "B C", "B"},
        {"carry, done and current", "A", "", R"({"type":"text","done":"B","current":"C"})", "A B C", "A B"},
        {"nothing done", "A", "", R"({"type":"text","done":"","current":"C"})", "A C", "A"},
        {"no members", "A", "", R"({"type":"text"})", "A", "A"},
        {"current carried", "A", "P", R"({"type":"text","done":"D","current":""})", "A P D", "A P D"},
        {"all empty", "", "", R"({"type":"text","done":"","current":""})", "", ""},
        {"spaces count", "", "", R"({"type":"text","done":" ","current":"C"})", "  C", " "},
        {"wrong type", "A", "", R"({"type":"text","done":5,"current":"C"})", "A C", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link = RecognitionLink::create(service.socketUrl(), token, true, QStringLiteral("1.2.3"), quickTiming());
        const auto caseReports = Reports::of(*link);
        link->start();
        const qsizetype hellos = count(Kind::hello);
        ASSERT_TRUE(waitForEvents(Kind::hello, hellos + 1));
        service.sendText(c.firstDone, c.firstCurrent);
        // The drop must not overtake this text, or there would be nothing to carry over to the
        // second connection.
        ASSERT_TRUE(waitFor([&] { return caseReports->texts().size() == 1; }));

        service.dropConnections();
        ASSERT_TRUE(waitForEvents(Kind::hello, hellos + 2));
        service.sendRawText(c.message);
        ASSERT_TRUE(waitFor([&] { return caseReports->texts().size() == 2; }));
        EXPECT_EQ(caseReports->texts().last(), (QPair<QString, QString>{c.all, c.settled}));
        closeLink(link);
    }
}

TEST_F(RecognitionLinkTest, RefusedTokenDeniesOnceAndNeverRetries)
{
    // A token the service was never told about gets 401, and one it was told to forbid gets 403;
    // the link must treat both the same.
    const struct {
        int status;
        bool forbidden;
    } cases[] = {{401, false}, {403, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const QString refusedToken = QStringLiteral("refused-%1").arg(c.status);
        if (c.forbidden)
            service.forbidToken(refusedToken);
        // The service keeps its events from one case to the next, so each case counts from what
        // was there before it.
        const qsizetype refusals = count(Kind::refused);
        link = RecognitionLink::create(service.socketUrl(), refusedToken, true, QStringLiteral("1.2.3"),
                                       quickTiming());
        const auto caseReports = Reports::of(*link);
        link->start();
        ASSERT_TRUE(waitFor([&] { return !caseReports->denials().isEmpty(); }));
        // Long enough for several reconnections, had there been any.
        QTest::qWait(int(20 * quickTiming().firstRetry.count()));

        EXPECT_EQ(service.events(Kind::refused).last().code, c.status);
        EXPECT_EQ(count(Kind::refused), refusals + 1);
        EXPECT_EQ(caseReports->denials(), (QList<QPair<QString, QString>>{
                                             {QStringLiteral("signed_out"), QStringLiteral("Please sign in again.")}}));
        // A denial takes the place of the connection report, so the link does not also say that it
        // is down.
        EXPECT_TRUE(caseReports->connection().isEmpty());
        closeLink(link);
    }
    EXPECT_EQ(count(Kind::handshake), 0);
}

TEST_F(RecognitionLinkTest, OtherRefusalsBackOffUpToTheLongestWait)
{
    RecognitionLinkTiming timing = quickTiming();
    // Doubling gives 40, 80, 160 and 320 ms; the next would be 640 and is held at 600.
    timing.firstRetry = 40ms;
    timing.longestRetry = 600ms;
    struct Waits {
        std::mutex mutex;
        QList<std::chrono::milliseconds> list;
    };
    const auto scheduled = std::make_shared<Waits>();
    // The callback shares ownership of the list, so a wait reported late still has somewhere to
    // go, and the lock keeps it apart from the reading below.
    timing.onRetryWait = [scheduled](std::chrono::milliseconds wait) {
        std::lock_guard lock(scheduled->mutex);
        scheduled->list.append(wait);
    };
    service.refuseHandshakes(503);
    startLink(timing);
    ASSERT_TRUE(waitForEvents(Kind::refused, 7));
    // After the seventh refusal the next attempt is 600 ms away, which leaves time to stop
    // refusing and keeps the number of refusals at seven.
    service.refuseHandshakes(0);
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    service.dropConnections();
    ASSERT_TRUE(waitForEvents(Kind::hello, 2));

    // 1, 2, 4, 8, 15, 15 and 1 again after an open.
    const QList<std::chrono::milliseconds> expected{40ms, 80ms, 160ms, 320ms, 600ms, 600ms, 600ms, 40ms};
    {
        std::lock_guard lock(scheduled->mutex);
        EXPECT_EQ(scheduled->list, expected);
    }

    // Each attempt waited at least its wait; a loaded machine only adds to it.
    QList<std::chrono::milliseconds> attempts;
    for (const ServiceEvent& event : service.events()) {
        if (event.kind == Kind::refused || event.kind == Kind::handshake)
            attempts.append(event.at);
    }
    // Seven refused attempts and two that opened.
    ASSERT_EQ(attempts.size(), 9);
    const std::chrono::milliseconds drop = service.events(Kind::dropped).first().at;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Wait i runs from attempt i to attempt i + 1. The last one differs: attempt 7 opened and
        // stayed up, so its wait of 40 ms starts at the drop and not at the attempt.
        const std::chrono::milliseconds from = i + 1 < expected.size() ? attempts[i] : drop;
        // The times are whole milliseconds, so a difference can come out slightly shorter than the
        // real wait.
        EXPECT_GE(attempts[i + 1] - from, expected[i] - 2ms);
    }
}

TEST_F(RecognitionLinkTest, UnansweredPingDropsTheConnectionAsGoingAway)
{
    service.setAnswersPings(false);
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    link->setActive(true);  // pings at once
    ASSERT_TRUE(waitForEvents(Kind::closed, 1));
    // 1001 is the web socket close code for "going away".
    EXPECT_EQ(service.events(Kind::closed).first().code, 1001);
    ASSERT_TRUE(waitForEvents(Kind::hello, 2)) << "the link reconnects";
    ASSERT_TRUE(waitFor([&] { return reports->connection().size() >= 3; }));
    EXPECT_EQ(reports->connection(), (QList<bool>{true, false, true}))
        << "the closing of the old connection is no new drop";
    // The drop reports the end of signing even though no signing had been reported before.
    EXPECT_EQ(reports->signing(), QList<bool>{false});
}

TEST_F(RecognitionLinkTest, PongForAnOlderPingDoesNotCount)
{
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    link->pingNow();
    ASSERT_TRUE(waitForEvents(Kind::ping, 1));
    // Kept so that it can be sent again below, as a pong that belongs to no open ping.
    const QByteArray answered = service.events(Kind::ping).first().data;

    service.setAnswersPings(false);
    // A ping asked for before the link has its pong is not sent.
    ASSERT_TRUE(waitFor([&] {
        link->pingNow();
        return count(Kind::ping) >= 2;
    }));
    // Different contents are what lets the link tell a pong for this ping from one for an older
    // ping.
    EXPECT_NE(service.events(Kind::ping).last().data, answered);
    service.sendPong(answered);
    ASSERT_TRUE(waitForEvents(Kind::closed, 1)) << "the stale pong must not stop the time-out";
    EXPECT_EQ(service.events(Kind::closed).first().code, 1001);
}

TEST_F(RecognitionLinkTest, KeepAlivePingsAnActiveLinkAtEveryTick)
{
    RecognitionLinkTiming timing = quickTiming();
    timing.keepAliveTick = 50ms;
    // Slightly less than the tick, so that at each tick the last ping is old enough; with equal
    // values a small delay could make the link skip a tick.
    timing.activePingAge = 45ms;
    timing.idlePingAge = 1h;
    startLink(timing);
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    // Four ticks of 50 ms pass, and the idle age of an hour keeps each of them quiet.
    QTest::qWait(200);
    EXPECT_EQ(count(Kind::ping), 0) << "an idle link waits for its longer age";
    link->setActive(true);
    // Activation itself may account for one ping, so at least three of the four come from ticks.
    ASSERT_TRUE(waitForEvents(Kind::ping, 4));
    EXPECT_TRUE(service.events(Kind::closed).isEmpty());
    EXPECT_EQ(reports->connection(), QList<bool>{true});
}

TEST_F(RecognitionLinkTest, IncomingDataIsIgnoredAndReceivingGoesOn)
{
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    service.sendBinary("not for the client");
    service.sendRawText("not JSON");
    service.sendRawText(R"({"type":"unknown"})");
    service.sendSigning(true);
    service.sendConnection(false);
    service.sendText(QStringLiteral("done"), QStringLiteral("now"));
    // Messages are handled in the order they were sent, so once this last text is in, the ones
    // before it have been dealt with and the checks below need no wait.
    ASSERT_TRUE(waitFor([&] { return !reports->texts().isEmpty(); }));
    EXPECT_EQ(reports->texts(), (QList<QPair<QString, QString>>{{QStringLiteral("done now"), QStringLiteral("done")}}));
    EXPECT_EQ(reports->signing(), QList<bool>{true});
    // The false comes from the service's message, not from a drop: the single handshake shows that
    // the same socket stayed open.
    EXPECT_EQ(reports->connection(), (QList<bool>{true, false}));
    EXPECT_EQ(count(Kind::handshake), 1);
}

TEST_F(RecognitionLinkTest, OversizedMessageDropsTheConnection)
{
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    // One byte more than 1 MiB (0x100000 = 1048576 bytes).
    service.sendRawText(QByteArray(0x100000 + 1, 'x'));
    ASSERT_TRUE(waitForEvents(Kind::hello, 2));
    EXPECT_EQ(reports->connection(), (QList<bool>{true, false, true}));
}

TEST_F(RecognitionLinkTest, DeniedMessageStopsReconnecting)
{
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    service.sendDenied(QStringLiteral("minutes"), QStringLiteral("No captioning minutes are left."));
    ASSERT_TRUE(waitFor([&] { return !reports->denials().isEmpty(); }));
    roundTrip();  // still open: commands go out
    service.dropConnections();
    // The end of signing is the sign that the link has noticed the drop; only from then on does
    // the wait below say anything about retries.
    ASSERT_TRUE(waitFor([&] { return !reports->signing().isEmpty(); }));
    QTest::qWait(int(20 * quickTiming().firstRetry.count()));

    EXPECT_EQ(reports->denials(), (QList<QPair<QString, QString>>{
                                     {QStringLiteral("minutes"), QStringLiteral("No captioning minutes are left.")}}));
    EXPECT_EQ(reports->signing(), QList<bool>{false});
    // After a denial the drop is not reported as a lost connection, so the true from the opening
    // stays the only entry.
    EXPECT_EQ(reports->connection(), QList<bool>{true});
    EXPECT_EQ(count(Kind::handshake), 1);
}

TEST_F(RecognitionLinkTest, StalledHandshakeTimesOutAndRetries)
{
    RecognitionLinkTiming timing = quickTiming();
    // The 5 s of quickTiming() would use up half of the time that waitFor allows.
    timing.handshakeTimeout = 100ms;
    service.stallHandshakes(true);
    startLink(timing);
    ASSERT_TRUE(waitFor([&] { return !reports->connection().isEmpty(); }));
    EXPECT_EQ(reports->connection(), QList<bool>{false});
    service.stallHandshakes(false);
    EXPECT_TRUE(waitForEvents(Kind::hello, 1));
}

TEST_F(RecognitionLinkTest, MovementMessageBytesAsTheServiceSeesThem)
{
    QByteArray record(1040, Qt::Uninitialized);
    for (qsizetype i = 0; i < record.size(); ++i)
        record[i] = char(i * 7);
    const auto sendFrame = [&](quint8 flag, double time) {
        // The frame is handed over on the link's own queue. Copying the shared pointer into the
        // closure keeps the link alive until the queue gets to it.
        link->queue().async([link = link, record, flag, time] { link->sendFrame(record, flag, time); });
    };
    RecognitionLinkTiming timing = quickTiming();
    timing.handshakeTimeout = 100ms;
    service.stallHandshakes(true);
    startLink(timing);
    sendFrame(1, 1.0);  // lost: not open yet
    ASSERT_TRUE(waitForEvents(Kind::request, 1));
    service.stallHandshakes(false);
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    sendFrame(200, 12.5);
    ASSERT_TRUE(waitForEvents(Kind::movement, 1));
    // Had the first frame been kept and sent late, it would arrive before this command and raise
    // the count to two.
    roundTrip();

    const QList<ServiceEvent> movements = service.events(Kind::movement);
    ASSERT_EQ(movements.size(), 1);
    // The header takes 10 bytes: the letter at 0, the time at 1 to 8 and the flag at 9. The record
    // follows, so 10 + 1040 = 1050 bytes in all.
    QByteArray expected(10, Qt::Uninitialized);
    expected[0] = 'L';
    // The time travels as the bits of the double, lowest byte first: 12.5 is 0x4029000000000000,
    // so the last two of its bytes are 0x29 and 0x40.
    qToLittleEndian(std::bit_cast<quint64>(12.5), expected.data() + 1);
    expected[9] = char(200);
    expected += record;
    EXPECT_EQ(movements[0].data.size(), 1050);
    EXPECT_EQ(movements[0].data, expected);
}

TEST_F(RecognitionLinkTest, FinishSendsEndAndClosesNormally)
{
    startLink();
    ASSERT_TRUE(waitForEvents(Kind::hello, 1));
    link->finish(800ms);
    ASSERT_TRUE(waitForEvents(Kind::closed, 1));
    EXPECT_EQ(commands(), QList<QByteArray>{R"({"cmd": "end"})"});
    // 1000 is the close code for a normal end.
    EXPECT_EQ(service.events(Kind::closed).first().code, 1000);
    QTest::qWait(int(20 * quickTiming().firstRetry.count()));
    EXPECT_EQ(count(Kind::handshake), 1) << "a finished link never reconnects";
    // Closing through finish() is no drop, so no false follows the true.
    EXPECT_EQ(reports->connection(), QList<bool>{true});
}

TEST_F(RecognitionLinkTest, PlainSocketToAnotherHostIsNeverOpened)
{
    link = RecognitionLink::create(QUrl(QStringLiteral("ws://192.0.2.1:%1/api/app/ws").arg(service.port())), token,
                                   true, QStringLiteral("1.2.3"), quickTiming());
    reports = Reports::of(*link);
    link->start();
    // Two reports of false mean two failed attempts. Both must fail at once: two handshake limits
    // of 5 s plus a retry wait would outlast the 10 s of waitFor.
    ASSERT_TRUE(waitFor([&] { return reports->connection().size() >= 2; }));
    EXPECT_EQ(reports->connection(), (QList<bool>{false, false}));
}

}  // namespace
