/*
 * Drives a SignEngine through its harness, with real child processes, an in-process service and a
 * clock that moves only when told to, and checks what the callbacks reported, what the service
 * received and which children are left. A typical test starts the engine in some fault mode, turns
 * accepting on, submits pictures and waits for a condition, because reports arrive on other
 * queues. That something did not happen is often shown by first waiting for a later event, such as
 * a marker text or the end of a process. The engine's path and mode are environment variables, so
 * they must be set before the start they are meant for.
 */
#include "sign_engine_harness.h"

#include <QFile>
#include <QJsonObject>
#include <QtEndian>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <csignal>

#include <gtest/gtest.h>

namespace {

using Kind = ServiceEvent::Kind;

QImage grayPicture()
{
    QImage picture(320, 240, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(90, 90, 90));
    return picture;
}

// A log that can't be opened reads as empty, so the caller's check of its content fails.
QByteArray readLog()
{
    QFile log(SignEngine::logPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

class SignEngineTest : public testing::Test {
protected:
    // Must stay first: members are initialised in the order of their declaration, and the two
    // references below are bound to objects the harness creates.
    SignEngineHarness harness;
    SignEngine& engine = *harness.engine;
    EngineReports& reports = *harness.reports;
};

TEST_F(SignEngineTest, ReportsReadyOnceTheEngineSaysSo)
{
    EXPECT_FALSE(engine.isRunning());
    ASSERT_TRUE(harness.startReady());
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(reports.ready(), 1);
    EXPECT_TRUE(harness.waitFor([&] { return harness.service.events(Kind::hello).size() == 1; }))
        << "the link starts with the engine";
}

TEST_F(SignEngineTest, FramesWaitForReadinessAndAcceptance)
{
    // The link opens even though this engine never says it is ready; the two don't wait for each
    // other.
    harness.start("noready");
    ASSERT_TRUE(harness.waitFor([&] { return reports.connection().contains(true); }));
    engine.setAccepting(true);
    // A full second passes before each submission, so that pacing can't be the reason a frame is
    // dropped.
    harness.advance(1);
    engine.submitFrame(grayPicture(), std::nullopt);  // the engine is not ready

    harness.start();
    ASSERT_TRUE(harness.waitFor([&] { return engine.isReady() && reports.connection().size() >= 2; }));
    harness.advance(1);
    engine.submitFrame(grayPicture(), std::nullopt);  // the new engine has not been asked for frames

    // Accepting was turned on for the first engine and did not carry over to this one.
    engine.setAccepting(true);
    ASSERT_TRUE(harness.submitAnswered(grayPicture()));
    // The one record is the last frame's: the two earlier frames were dropped, not kept for later.
    EXPECT_EQ(harness.movements(), 1);
}

// A movement message starts with one byte, followed by the time as the eight little-endian bytes
// of a double. Taking the bits over unchanged allows an exact comparison.
double movementTime(const ServiceEvent& movement)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(movement.data.constData() + 1));
}

// Thirty frames a second, each write over before the next frame: the first
// five pass, then every second one, stamped with the injected clock's time.
TEST_F(SignEngineTest, FramesArePacedOnTheInjectedClock)
{
    ASSERT_TRUE(harness.startReady());
    engine.setAccepting(true);
    // Frames come at 30 a second and settle at 15. The pattern fits an allowance of three frames
    // that regains half a frame each step: the first five leave 2, 1.5, 1, 0.5 and 0, the sixth
    // finds only 0.5 and is dropped, and the seventh finds 1 and passes.
    const std::vector<bool> passes{true, true, true, true, true, false, true, false, true, false, true};
    QList<double> passedTimes;
    for (const bool pass : passes) {
        harness.advance(1.0 / 30);
        const qsizetype before = harness.movements();
        engine.submitFrame(grayPicture(), std::nullopt);
        // There is nothing to wait for after a dropped frame; if it did pass, its time shows up in
        // the comparison at the end.
        if (!pass)
            continue;
        // The clock stands still between calls of advance(), so this is exactly the time the frame
        // was submitted at.
        passedTimes.append(harness.clock->now());
        // Waiting for the record also means that the engine has read the frame, so the next one
        // can't be dropped because a write is still going on.
        ASSERT_TRUE(harness.waitFor([&] { return harness.movements() == before + 1; }));
    }
    harness.service.sendText(QStringLiteral("x"), QString());  // a marker behind anything still on its way
    ASSERT_TRUE(harness.waitFor([&] { return !reports.texts().isEmpty(); }));
    QList<double> sentTimes;
    for (const ServiceEvent& movement : harness.service.events(Kind::movement))
        sentTimes.append(movementTime(movement));
    // Compares number, order and exact values at once: eight of the eleven frames pass.
    EXPECT_EQ(sentTimes, passedTimes);
}

TEST_F(SignEngineTest, AnUnsandboxedEngineIsEndedAndReported)
{
    // Not startReady(): this engine is never reported ready, so that wait would run out.
    harness.start("unsandboxed");
    ASSERT_TRUE(harness.waitFor([&] { return !reports.exits().isEmpty(); }));
    // The host ended the engine with a signal, and the signal's number is what it reports as the
    // status.
    EXPECT_EQ(reports.exits(), QList<int>{SIGTERM});
    EXPECT_EQ(reports.ready(), 0);
    EXPECT_FALSE(engine.isReady());
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(SignEngineTest, AnEngineThatEndsByItselfIsReportedWithItsStatus)
{
    ASSERT_TRUE(harness.startReady("exit-after:2"));
    engine.setAccepting(true);
    ASSERT_TRUE(harness.submitAnswered(grayPicture()));
    // The engine ends after its second answer, and that answer must still reach the service.
    ASSERT_TRUE(harness.submitAnswered(grayPicture()));
    ASSERT_TRUE(harness.waitFor([&] { return !reports.exits().isEmpty(); }));
    EXPECT_EQ(reports.exits(), QList<int>{3});
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(engine.isReady());
}

TEST_F(SignEngineTest, ARestartNeverReportsTheOldEnginesEnd)
{
    ASSERT_TRUE(harness.startReady());
    const QList<int> first = childProcesses();
    ASSERT_EQ(first.size(), 1);

    harness.start();
    // The first engine ends once its input is closed, after the second has started.
    ASSERT_TRUE(harness.waitFor([&] {
        const QList<int> now = childProcesses();
        // All three are needed: a ready second engine alone could be seen while the first still
        // runs, before its end had a chance to be reported.
        return now.size() == 1 && now != first && engine.isReady();
    }));
    EXPECT_TRUE(reports.exits().isEmpty());
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(reports.ready(), 2);
}

TEST_F(SignEngineTest, AReplacedEnginesLateReadyIsIgnored)
{
    harness.start("ready-delay:200");
    const QList<int> first = childProcesses();
    // The second engine never says it is ready, so a ready report could only come from the first.
    harness.start("noready");
    ASSERT_TRUE(harness.waitFor([&] {
        const QList<int> now = childProcesses();
        return now.size() == 1 && now != first;
    })) << "the first engine says it is ready, then ends";
    EXPECT_EQ(reports.ready(), 0);
    EXPECT_FALSE(engine.isReady());
    EXPECT_TRUE(reports.exits().isEmpty());
}

// Searches a snapshot of the service's events for one on the given connection. The tests use
// connection 1, the harness's first link.
bool heard(const StandInService& service, const int connection, const std::function<bool(const ServiceEvent&)>& is)
{
    const QList<ServiceEvent> events = service.events();
    return std::any_of(events.begin(), events.end(),
                       [&](const ServiceEvent& event) { return event.connection == connection && is(event); });
}

// A link taken from the host still hears the service until it closes: here
// the service answers its "end" with that connection's text. Nothing it
// hears reaches the callbacks, whether a new start took it or its engine
// ended by itself, which silences it at once; the next link is heard as ever.
TEST(SignEngineLinks, ATakenLinkIsNeverHeardAgain)
{
    struct Case {
        const char* name;
        QByteArray mode;
        std::function<void(SignEngineHarness&)> takeLink;
    };
    const Case cases[] = {
        {"a new start", {}, [](SignEngineHarness& h) { h.start(); }},
        {"the engine's end", "exit-after:1",
         [](SignEngineHarness& h) {
             // The engine answers this one frame and ends with status 3. The text sent after that
             // meets a link that is still open but must already be silent, and only then does a
             // new start follow.
             h.engine->setAccepting(true);
             EXPECT_TRUE(h.submitAnswered(grayPicture()));
             EXPECT_TRUE(h.waitFor([&] { return h.reports->exits() == QList<int>{3}; }));
             h.service.sendText(QStringLiteral("Late."), QString());
             // Starts without a mode, so the second engine doesn't end after one frame as the
             // first did.
             h.start();
         }},
    };
    for (const Case& c : cases) {
        SignEngineHarness harness;
        ASSERT_TRUE(harness.startReady(c.mode)) << c.name;
        // Must be in place before the link is taken, because taking it is what sends the "end"
        // that this answers.
        harness.service.setScript({{QStringLiteral("end"),
                                    {{QStringLiteral("type"), QStringLiteral("text")},
                                     {QStringLiteral("done"), QStringLiteral("Old.")}},
                                    1}});
        c.takeLink(harness);

        const auto closed = [](const ServiceEvent& e) { return e.kind == Kind::closed || e.kind == Kind::dropped; };
        // Checking earlier would prove little: until its connection has closed, the old link can
        // still receive the answer.
        ASSERT_TRUE(harness.waitFor([&] { return heard(harness.service, 1, closed); })) << c.name;
        EXPECT_TRUE(heard(harness.service, 1, [](const ServiceEvent& e) {
            return e.kind == Kind::command && e.data == R"({"cmd": "end"})";
        })) << c.name;
        // The second hello shows that the new link is open; a text sent before it could miss that
        // link.
        ASSERT_TRUE(harness.waitFor([&] { return harness.service.events(Kind::hello).size() == 2; })) << c.name;
        harness.service.sendText(QStringLiteral("New."), QString());
        ASSERT_TRUE(harness.waitFor([&] { return !harness.reports->texts().isEmpty(); })) << c.name;
        // The whole list is compared, so an "Old." or "Late." that got through would show up as an
        // extra entry.
        EXPECT_EQ(harness.reports->texts(), (QList<QPair<QString, QString>>{{"New.", "New."}})) << c.name;
    }
}

TEST_F(SignEngineTest, StoppingTwiceDoesNothingMore)
{
    ASSERT_TRUE(harness.startReady());
    // Stopping without waiting returns before the child and the link have ended, hence the waits
    // further down.
    engine.stop(false);
    engine.stop(false);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(engine.isReady());
    ASSERT_TRUE(harness.waitFor([] { return childProcesses().isEmpty(); }));
    ASSERT_TRUE(harness.waitFor([&] { return harness.service.events(Kind::closed).size() == 1; }));
    // 1000 is the WebSocket code for a normal closure. One close and one "end" show that the
    // second stop sent nothing.
    EXPECT_EQ(harness.service.events(Kind::closed).first().code, 1000);
    const QList<ServiceEvent> commands = harness.service.events(Kind::command);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.first().data, R"({"cmd": "end"})");
    // An end that was asked for is not reported as an exit.
    EXPECT_TRUE(reports.exits().isEmpty());
}

TEST_F(SignEngineTest, StoppingAHungEngineReturnsAtOnceAndEndsIt)
{
    ASSERT_TRUE(harness.startReady("hang-after:1"));
    engine.setAccepting(true);
    ASSERT_TRUE(harness.submitAnswered(grayPicture()));
    // Larger than the pipe holds: this write never ends.
    harness.advance(1);
    // The picture takes 1280 × 720 × 4 = 3,686,400 bytes, while a Linux pipe holds 64 KiB by
    // default, and the hung engine no longer reads. Its pixels are left unset because their values
    // don't matter here.
    engine.submitFrame(QImage(1280, 720, QImage::Format_ARGB32_Premultiplied), std::nullopt);

    engine.stop(false);  // would hang here if closing the input waited for that write
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(harness.waitFor([] { return childProcesses().isEmpty(); }));
    EXPECT_TRUE(reports.exits().isEmpty());
}

TEST_F(SignEngineTest, MalformedLinesAreIgnored)
{
    ASSERT_TRUE(harness.startReady("bad-lines"));
    engine.setAccepting(true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(harness.submitAnswered(grayPicture()));
    harness.service.sendText(QStringLiteral("x"), QString());  // a marker behind anything still on its way
    ASSERT_TRUE(harness.waitFor([&] { return !reports.texts().isEmpty(); }));
    EXPECT_EQ(harness.movements(), 3);
    // 1050 bytes are the leading byte, eight for the time, one for the flag and 1040 for the
    // record.
    for (const ServiceEvent& movement : harness.service.events(Kind::movement))
        EXPECT_EQ(movement.data.size(), 1050);
    EXPECT_TRUE(engine.isRunning());
}

TEST_F(SignEngineTest, WithoutAnEngineTheUserIsToldToReinstall)
{
    const QTemporaryDir folder;
    // The file will exist but has no permission to execute, which must fail in the same way as a
    // missing one.
    const QString notExecutable = folder.filePath(QStringLiteral("SignEngine"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& path : {folder.filePath(QStringLiteral("missing")), notExecutable}) {
        qputenv("KELVO_SIGN_ENGINE", path.toLocal8Bit());
        try {
            engine.start(true, harness.service.socketUrl(), SignEngineHarness::token, QStringLiteral("1.2.3"));
            // Reached only when start() returns instead of throwing.
            ADD_FAILURE() << "started " << path.toStdString();
        } catch (const SignEngine::Failure& failure) {
            EXPECT_EQ(failure.description(), QStringLiteral("Part of the app is missing. Reinstall Kelvo."));
        }
        EXPECT_FALSE(engine.isRunning());
    }
    EXPECT_TRUE(harness.service.events(Kind::handshake).isEmpty()) << "no link without an engine";
}

TEST_F(SignEngineTest, AnEngineThatCannotBeLaunchedSaysWhy)
{
    const QTemporaryDir folder;
    const QString garbage = folder.filePath(QStringLiteral("SignEngine"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split because E is a hexadecimal digit: in one piece, the escape would
    // swallow it.
    file.write("\x7f" "ELF but not really");
    // Closed before the launch, since Linux refuses to execute a file that is open for writing.
    file.close();
    // With permission to execute, the file gets past the check for a missing engine, and the
    // launch itself fails.
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("KELVO_SIGN_ENGINE", garbage.toLocal8Bit());
    try {
        harness.start();
        ADD_FAILURE() << "launched";
    } catch (const SignEngine::Failure& failure) {
        // Only the start is compared, because the reason in the brackets comes from the failure
        // itself.
        EXPECT_TRUE(failure.description().startsWith(u"The sign engine can't start (")) << failure.what();
    }
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(childProcesses().isEmpty());
}

// An engine of a few lines of shell that tells its standard error whether
// it ignores SIGPIPE, then says it is ready.
TEST_F(SignEngineTest, TheLogIsEmptiedAtEachStartAndTheEngineGetsSigpipeBack)
{
    const QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("engine.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The signal mask is written before the ready line, so it is in the log by the time the host
    // reports readiness. The final exec turns the shell into cat, which drains the input and ends
    // when the host closes it.
    file.write("#!/bin/sh\n"
               "grep SigIgn /proc/$$/status >&2\n"
               "echo '{\"type\":\"ready\",\"sandboxed\":true}'\n"
               "exec cat >/dev/null\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KELVO_SIGN_ENGINE", script.toLocal8Bit());
    QFile log(SignEngine::logPath());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("left from an earlier engine\n");
    log.close();

    for (int start = 1; start <= 2; ++start) {
        harness.start();
        ASSERT_TRUE(harness.waitFor([&] { return reports.ready() == start; }));
        const QByteArray text = readLog();
        // At the second start, a count of one shows that the first run's line is gone.
        ASSERT_EQ(text.count("SigIgn"), 1) << text.constData();
        const quint64 ignored = text.mid(text.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16);
        // The mask is hexadecimal, with bit n - 1 standing for signal n. SIGPIPE is 13 on Linux,
        // so its bit is 0x1000.
        EXPECT_EQ(ignored & (quint64(1) << (SIGPIPE - 1)), 0u) << "the engine gets the default back";
    }

    struct sigaction own = {};
    // With no new action given, this only reads the current one. A child inherits ignored signals
    // even through exec, so the engine has the default only if the host restores it.
    sigaction(SIGPIPE, nullptr, &own);
    EXPECT_EQ(own.sa_handler, SIG_IGN) << "the application ignores SIGPIPE";
}

}  // namespace
