#pragma once

#include "media/fake_playback_clock.h"
#include "service/stand_in_service.h"
#include "support/child_processes.h"
#include "transcribe/sign_engine.h"

#include <QDir>
#include <QTest>

#include <mutex>

#include <gtest/gtest.h>

// What a sign engine host reported through its callbacks, which run on the
// engine's and the link's queues; the callbacks share it, so that it
// outlives them.
class EngineReports {
public:
    static std::shared_ptr<EngineReports> of(SignEngine& engine)
    {
        const auto reports = std::make_shared<EngineReports>();
        engine.onReady = [reports] { reports->add([&] { ++reports->ready_; }); };
        engine.onExit = [reports](int status) { reports->add([&] { reports->exits_.append(status); }); };
        engine.onConnection = [reports](bool up) { reports->add([&] { reports->connection_.append(up); }); };
        engine.onSigning = [reports](bool signing) { reports->add([&] { reports->signing_.append(signing); }); };
        engine.onText = [reports](const QString& all, const QString& settled) {
            reports->add([&] { reports->texts_.append({all, settled}); });
        };
        return reports;
    }

    int ready() const { return read(ready_); }
    QList<int> exits() const { return read(exits_); }
    QList<bool> connection() const { return read(connection_); }
    QList<bool> signing() const { return read(signing_); }
    QList<QPair<QString, QString>> texts() const { return read(texts_); }

private:
    template <typename Change>
    void add(Change change)
    {
        const std::lock_guard lock(mutex_);
        change();
    }
    template <typename Value>
    Value read(const Value& value) const
    {
        const std::lock_guard lock(mutex_);
        return value;
    }

    mutable std::mutex mutex_;
    int ready_ = 0;
    QList<int> exits_;
    QList<bool> connection_;
    QList<bool> signing_;
    QList<QPair<QString, QString>> texts_;
};

// A sign engine host running the stand-in engine against the in-process
// stand-in service, on a clock the test moves.
class SignEngineHarness {
public:
    static inline const QString token = QStringLiteral("token-of-a-signed-in-user");

    SignEngineHarness()
    {
        qputenv("KELVO_SIGN_ENGINE", KELVO_SIGN_ENGINE_PATH);
        EXPECT_TRUE(service.listen());
        service.acceptToken(token);
        SignEngineTiming timing = SignEngineTiming{}.scaled(0.05);
        timing.link.keepAliveTick = std::chrono::hours(1);
        timing.link.handshakeTimeout = std::chrono::seconds(5);
        // A bound, not a wait: the link's close has surely run when a stop with waiting returns.
        timing.finishWait = std::chrono::seconds(10);
        engine = SignEngine::create(timing, clock);
        reports = EngineReports::of(*engine);
    }

    // Every link closed and every engine ended: nothing of the test runs on
    // while the process exits.
    ~SignEngineHarness()
    {
        engine->stop(true);
        engine.reset();
        EXPECT_TRUE(waitFor([&] { return service.openSessions() == 0; }));
    }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 10'000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    // Starts the stand-in engine in the given fault mode.
    void start(const QByteArray& mode = {})
    {
        qputenv("KELVO_ENGINE_MODE", mode);
        engine->start(true, service.socketUrl(), token, QStringLiteral("1.2.3"));
    }

    // Starts the engine and waits until it is ready and its link is open.
    bool startReady(const QByteArray& mode = {})
    {
        start(mode);
        return waitFor([&] { return engine->isReady() && reports->connection().contains(true); });
    }

    qsizetype movements() const { return service.events(ServiceEvent::Kind::movement).size(); }

    // Submits the picture 1/15 s after the last one and waits until its
    // movement record has reached the service.
    bool submitAnswered(const QImage& picture, const std::optional<QRectF>& box = std::nullopt)
    {
        const qsizetype before = movements();
        advance(1.0 / 15);
        engine->submitFrame(picture, box);
        return waitFor([&] { return movements() > before; });
    }

    void advance(double seconds) { clock->waitUntil(clock->now() + seconds); }

    StandInService service;
    const std::shared_ptr<FakePlaybackClock> clock = std::make_shared<FakePlaybackClock>();
    std::shared_ptr<SignEngine> engine;
    std::shared_ptr<EngineReports> reports;
};
