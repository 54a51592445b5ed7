/*
 * Feeds the model events from a fake engine, account and system, and checks the commands, status
 * texts and run states that follow. Most tests begin with WiredFixture, which plays start-up
 * through to a ready engine, so that they see only what their own events cause. Events go through
 * report(), which also runs the main thread's queue. Tests that need a run in progress script
 * actions at chosen media times and then wait for the run to reach its end state.
 */
#include "app_model_fakes.h"

#include <gtest/gtest.h>

namespace {

// The status texts are compared whole, so they have to match the model's wording to the letter.
const QString signIn = QStringLiteral("Sign in to start.");
const QString restarting = QStringLiteral("Sign recognition stopped unexpectedly. Restarting…");
// The path in the text is the one FakeEngine::logPath() returns.
const QString givenUp =
    QStringLiteral("Sign recognition keeps stopping. Quit and reopen the app. (Details: /logs/engine.log)");

// A model wired to its engine and account, its start-up over and its
// engine ready.
struct WiredFixture : AppModelFixture {
    // The order matters: wiring only queues the start-up, processing the queue asks for the
    // account refresh, and answering that refresh warms the engine up for the fake's signed-in
    // account. The ready report then ends the warm-up.
    WiredFixture()
    {
        model->wireUp();
        QCoreApplication::processEvents();
        // The slot is emptied before the callback runs, so a refresh requested from inside it can
        // store its own callback without replacing the one being executed.
        std::exchange(account->pendingRefresh, nullptr)();
        report([](auto& events) { events.ready(); });
        // Start-up has already started the engine once; from here on the count covers only what
        // the test does.
        engine->starts = 0;
    }
    // Reports as the engine does, from another thread's point of view: the
    // model handles them once the main thread's queue runs.
    void report(const std::function<void(ModelEngine::Events&)>& event)
    {
        // Calling the event by itself isn't enough: the queue has to run before the model's state
        // may be checked.
        event(engine->events);
        QCoreApplication::processEvents();
    }
    void exited()
    {
        report([](auto& events) { events.exited(); });
    }
};

// Start-up is played by hand here with the plain fixture, because WiredFixture would already have
// answered the refresh as signed in.
TEST(AppModelStartUp, WarmsUpOnlyASignedInAccount)
{
    struct Case {
        const char* name;
        AccountState state;
        bool warms;
    };
    const Case cases[] = {
        {"signed in", AccountState::signedIn(QStringLiteral("ana")), true},
        {"signed out", AccountState::signedOut(), false},
        {"waiting for approval", AccountState::pending(), false},
        {"needing the terms", AccountState::needsTerms(QStringLiteral("ana")), false},
        {"blocked", AccountState::blocked(QStringLiteral("No.")), false},
        {"unverified", AccountState::unverified(QStringLiteral("a@b.c")), false},
    };
    for (const Case& c : cases) {
        // Each case needs a model of its own, as start-up happens once per model.
        AppModelFixture f;
        f.model->wireUp();
        EXPECT_FALSE(f.account->pendingRefresh) << "starts up once launching is over";
        QCoreApplication::processEvents();
        ASSERT_TRUE(f.account->pendingRefresh) << c.name;
        // The state is set before the callback runs, which plays the service's answer: the model
        // decides by the state it finds when the refresh is done.
        f.account->current = c.state;
        f.account->pendingRefresh();
        EXPECT_EQ(f.engine->starts, c.warms ? 1 : 0) << c.name;
        // The refused states share the sign-in prompt at this point, even the blocked one that
        // carries a message.
        EXPECT_EQ(f.model->status(), c.warms ? QStringLiteral("Getting sign recognition ready…") : signIn) << c.name;
        // The updates start in every case, whether or not the account may use the engine.
        EXPECT_EQ(f.updates->starts, 1) << c.name;
    }
}

// Takes the four run states in turn. Only a running run may feed the engine, so idle, paused and
// finishing must leave "refuse" as the last command and must not show the transcribing status.
TEST(AppModelEngineEvents, ReadyAcceptsFramesOnlyForARunningRun)
{
    for (const RunState run : {RunState::idle, RunState::running, RunState::paused, RunState::finishing}) {
        WiredFixture f;
        f.model->setRun(run);
        f.model->warmUp();  // as after an unexpected exit
        f.report([](auto& events) { events.ready(); });
        EXPECT_FALSE(f.model->warming());
        EXPECT_TRUE(f.model->modelReady());
        EXPECT_EQ(f.engine->calls().last(), run == RunState::running ? QStringLiteral("accept") : QStringLiteral("refuse"));
        EXPECT_EQ(f.model->status() == QStringLiteral("Transcribing. The video plays in real time."),
                  run == RunState::running);
    }
}

// A lost connection is a flag of its own rather than just the opposite of connected, so both are
// checked after each report. Waking the system must make the engine test its connection with a
// ping.
TEST(AppModelEngineEvents, ConnectionReportsAndWaking)
{
    WiredFixture f;
    f.report([](auto& events) { events.connection(true); });
    EXPECT_TRUE(f.model->connected());
    EXPECT_FALSE(f.model->connectionLost());
    f.report([](auto& events) { events.connection(false); });
    EXPECT_FALSE(f.model->connected());
    EXPECT_TRUE(f.model->connectionLost());
    f.system->woke();
    EXPECT_EQ(f.engine->calls().last(), QStringLiteral("ping"));
}

TEST(AppModelEngineEvents, RestartsThreeTimesThenGivesUp)
{
    WiredFixture f;
    f.openLoaded();
    f.model->setRun(RunState::running);
    // Switches the flags on first; otherwise the check after the first exit would pass without
    // anything having been cleared.
    f.report([](auto& events) {
        events.ready();
        events.connection(true);
        events.signing(true);
    });
    // No ready report comes between these exits, so they add up: exits 1, 2 and 3 each queue one
    // delayed restart, and the start count follows the exit number.
    for (int exit = 1; exit <= 3; ++exit) {
        f.exited();
        EXPECT_FALSE(f.model->modelReady() || f.model->warming() || f.model->connected() || f.model->connectionLost()
                     || f.model->signing());
        EXPECT_EQ(f.model->status(), restarting);
        // The restart must wait for its delay: it is a single queued timer, and the engine is
        // started only when the test fires it.
        ASSERT_EQ(f.tasks->timers.size(), 1u);
        EXPECT_EQ(f.tasks->timers.front().first, f.timing.restartDelay);
        f.tasks->fireTimers();
        EXPECT_EQ(f.engine->starts, exit);
        f.model->setWarming(false);
    }
    // The fourth exit in a row is one too many: no timer is queued, and the run is paused rather
    // than ended.
    f.exited();
    EXPECT_EQ(f.model->status(), givenUp);
    EXPECT_TRUE(f.tasks->timers.empty());
    EXPECT_EQ(f.model->run(), RunState::paused);

    // A later start that ends the same way gives up at once; a ready engine
    // starts the count again.
    f.model->warmUp();
    f.model->setWarming(false);
    f.exited();
    EXPECT_EQ(f.model->status(), givenUp);
    // Ready sets the count back to zero, so the next exit counts as the first and promises a
    // restart again.
    f.report([](auto& events) { events.ready(); });
    f.exited();
    EXPECT_EQ(f.model->status(), restarting);
}

// The exit arrives between the request to quit and its reply. The model must not take it for a
// crash, so the closing status stays and no restart is queued.
TEST(AppModelEngineEvents, AnExitWhileQuittingOnlyClearsTheFlags)
{
    WiredFixture f;
    f.report([](auto& events) { events.ready(); });
    bool replied = false;
    f.model->quit([&] { replied = true; });
    f.exited();
    EXPECT_FALSE(f.model->modelReady());
    EXPECT_EQ(f.model->status(), QStringLiteral("Closing…"));
    EXPECT_TRUE(f.tasks->timers.empty());
    EXPECT_EQ(f.updates->abandoned, 1) << "no installer download outlives the program";
    // The reply comes through the event loop, so the test keeps the loop running, for ten seconds
    // at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replied; }, 10'000));
    // FakeEngine records this command for stop(true), the stop that waits for the engine to end.
    EXPECT_EQ(f.engine->calls().last(), QStringLiteral("stop waiting"));
    f.model->warmUp();
    EXPECT_EQ(f.engine->starts, 0) << "no warm-up after quitting";
}

// The first text is reported at 1 s and the engine exits at 2 s. The reports at 3 s and 3.5 s
// begin afresh with "Again", as a new engine knows nothing of the earlier text. The model has to
// append them: two lines, and a last text that joins both. The restart timer itself is never fired
// here.
TEST(AppModelEngineEvents, ARestartedEngineAddsItsTextAfterTheRunsText)
{
    WiredFixture f;
    f.openLoaded();
    script(f, 4,
           {{1.0, [&] { f.report([](auto& e) { e.text(QStringLiteral("Hello there."), QStringLiteral("Hello there.")); }); }},
            {2.0, [&] { f.exited(); }},
            {3.0, [&] { f.report([](auto& e) { e.text(QStringLiteral("Again"), QString()); }); }},
            {3.5, [&] { f.report([](auto& e) { e.text(QStringLiteral("Again."), QStringLiteral("Again.")); }); }}});
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::finished));
    ASSERT_EQ(f.model->lines().size(), 2u);
    EXPECT_EQ(f.model->lines()[0].text, QStringLiteral("Hello there."));
    EXPECT_EQ(f.model->lines()[1].text, QStringLiteral("Again."));
    EXPECT_EQ(f.model->recorder().lastText(), QStringLiteral("Hello there. Again."));
}

// A restart makes sense only for an engine that is running or still warming up; one that is off
// must be neither stopped nor started.
TEST(AppModelEngineEvents, StopAndRestart)
{
    struct Case {
        const char* name;
        bool running;
        bool warming;
        bool restarts;
    };
    const Case cases[] = {
        {"engine running", true, false, true},
        {"engine warming", false, true, true},
        {"engine off", false, false, false},
    };
    for (const Case& c : cases) {
        WiredFixture f;
        f.engine->running = c.running;
        f.model->setWarming(c.warming);
        f.model->restartEngine();
        EXPECT_EQ(f.engine->calls().contains(QStringLiteral("stop")), c.restarts) << c.name;
        EXPECT_EQ(f.engine->starts, c.restarts ? 1 : 0) << c.name;
    }
    WiredFixture f;
    // Both flags are set beforehand so that stopping has something to clear.
    f.report([](auto& events) {
        events.ready();
        events.connection(false);
    });
    f.model->stopEngine();
    EXPECT_EQ(f.engine->calls().last(), QStringLiteral("stop"));
    EXPECT_FALSE(f.model->modelReady() || f.model->connectionLost());
}

TEST(AppModelShowOffensive, RestartsTheEngineOnlyForAChangeAndNeverDuringARun)
{
    WiredFixture f;
    f.openLoaded();
    f.engine->running = true;
    // Setting the value it already has still stores it in the settings, but costs no restart.
    f.model->setShowOffensive(true);  // unchanged
    EXPECT_EQ(f.defaults.boolValue(QStringLiteral("showOffensive")), true);
    EXPECT_EQ(f.engine->starts, 0);

    f.model->setShowOffensive(false);
    EXPECT_EQ(f.engine->starts, 1);
    EXPECT_FALSE(f.engine->startedWithOffensive);
    // Ends the warm-up of that restart. A warming engine counts as one to restart, so the next
    // step, which needs an engine that is off, would otherwise not test that.
    f.report([](auto& events) { events.ready(); });

    f.engine->running = false;
    f.model->setShowOffensive(true);  // the engine is off: the next start uses it
    EXPECT_EQ(f.engine->starts, 1);
    EXPECT_EQ(f.defaults.boolValue(QStringLiteral("showOffensive")), true);

    f.engine->running = true;
    // The change comes at 1 s of a 2 s run. It is stored at once, while the start count stays at 1
    // until the run has finished.
    script(f, 2, {{1.0, [&] {
                       f.model->receiveText(QStringLiteral("Kept."), QStringLiteral("Kept."));
                       f.model->setShowOffensive(false);
                       EXPECT_EQ(f.defaults.boolValue(QStringLiteral("showOffensive")), false);
                       EXPECT_EQ(f.engine->starts, 1) << "not while the run goes on";
                   }}});
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::finished));
    EXPECT_EQ(f.engine->starts, 2) << "right after the run";
    EXPECT_FALSE(f.engine->startedWithOffensive);
    // The line received before the change survives the restart.
    EXPECT_EQ(f.model->lines().size(), 1u);
}

// The engine that a run feeds is restarted for a changed setting only once
// the run is over, and behind the run's final status, which the user has
// still to read: how it ended, or why it failed.
TEST(AppModelShowOffensive, TheRestartAfterARunKeepsTheRunsFinalStatus)
{
    struct Case {
        const char* name;
        // The setting begins as true and each change flips it. One or three changes leave it
        // false, which differs from what the engine was started with; two bring it back to true,
        // so no restart is due.
        int changes;  // of the setting during the run
        bool fails;   // playback fails after the changes
        RunState end;
        QString status;
        bool restarts;
    };
    const QString done = QStringLiteral("Done. Save the transcript.");
    const Case cases[] = {
        {"changed", 1, false, RunState::finished, done, true},
        {"changed, then playback fails", 1, true, RunState::stopped, QStringLiteral("This file has no video in it."),
         true},
        {"changed and changed back", 2, false, RunState::finished, done, false},
        {"changed three times", 3, false, RunState::finished, done, true},
    };
    for (const Case& c : cases) {
        WiredFixture f;
        f.openLoaded();
        f.engine->running = true;
        // Replaces the playback on the run's worker thread: one frame, then the changes, then the
        // outcome.
        f.media->player = [&](VideoPlayer&, double, std::optional<double>, const VideoPlayer::FrameCallback& frame) {
            frame(FakeMedia::fullHdFrame(), 0);
            // The model is changed on the main thread, and the worker blocks until that is done,
            // so the changes fall within the run and not after its end.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    for (int i = 0; i < c.changes; ++i)
                        f.model->setShowOffensive(!f.model->showOffensive());
                },
                Qt::BlockingQueuedConnection);
            // The failure leaves the player as an exception and ends the run as stopped, with the
            // failure's text as its status.
            if (c.fails)
                throw VideoFailure::noVideoTrack();
            return true;
        };
        f.model->start();
        ASSERT_TRUE(waitForRun(*f.model, c.end)) << c.name;

        EXPECT_EQ(f.engine->starts, c.restarts ? 1 : 0) << c.name;
        EXPECT_EQ(f.model->status(), c.status) << c.name;
        // Without a restart there is no warm-up to follow, so the remaining checks don't apply.
        if (!c.restarts)
            continue;
        EXPECT_EQ(f.engine->startedWithOffensive, f.model->showOffensive()) << c.name;
        EXPECT_TRUE(f.model->warming()) << c.name;
        // Neither the warm-up nor the ready report may overwrite the run's final status, so it is
        // compared again afterwards.
        f.report([](auto& events) { events.ready(); });
        EXPECT_TRUE(f.model->modelReady()) << c.name;
        EXPECT_EQ(f.model->status(), c.status) << c.name;
    }
}

TEST(AppModelAccountEvents, ADenialStopsTheRunAndTheEngine)
{
    struct Case {
        QString message;
        QString status;
    };
    // A denial's own message becomes the status; one without a message falls back to the sign-in
    // prompt.
    const Case cases[] = {
        {QStringLiteral("Your account is blocked."), QStringLiteral("Your account is blocked.")},
        {QString(), signIn},
    };
    for (const Case& c : cases) {
        WiredFixture f;
        f.openLoaded();
        script(f, 10, {{1.0, [&] {
                            f.report([&](auto& events) { events.denied(QStringLiteral("blocked"), c.message); });
                            EXPECT_EQ(f.model->status(), c.status);
                        }}});
        f.model->start();
        ASSERT_TRUE(waitForRun(*f.model, RunState::stopped));
        // The comparison covers the whole list, so it also proves that the denial was passed to
        // the account exactly once.
        EXPECT_EQ(f.account->applied, (QStringList{QStringLiteral("blocked"), c.message}));
        EXPECT_TRUE(f.engine->calls().contains(QStringLiteral("stop")));
    }
}

TEST(AppModelAccountEvents, SignOutStopsEverything)
{
    WiredFixture f;
    f.openLoaded();
    script(f, 10, {{1.0, [&] { f.model->signOut(); }}});
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::stopped));
    EXPECT_EQ(f.account->logouts, 1);
    EXPECT_TRUE(f.engine->calls().contains(QStringLiteral("stop")));
    // The worker waits inside the action at 1 s, so no later frame is handed out before the
    // sign-out has stopped the run.
    EXPECT_EQ(f.model->endedAt(), 1.0);
}

// The two ways from a refused account to a warm engine: a refresh that finds it signed in, and the
// account's approval callback.
TEST(AppModelAccountEvents, RefreshAndApprovalWarmUp)
{
    WiredFixture f;
    f.account->current = AccountState::blocked(QStringLiteral("No."));
    bool done = false;
    f.model->refreshAccount([&] { done = true; });
    // The state changes while the refresh is pending, as if the service had answered.
    f.account->current = AccountState::signedIn(QStringLiteral("ana"));
    std::exchange(f.account->pendingRefresh, nullptr)();
    EXPECT_TRUE(done);
    EXPECT_EQ(f.engine->starts, 1);

    // Ends the first warm-up by hand, as no ready report arrives in this test.
    f.model->setWarming(false);
    f.account->onApproved();
    EXPECT_EQ(f.engine->starts, 2);
    // One update check in all, with start-up, refresh and approval taken together.
    EXPECT_EQ(f.updates->checks, 1);
}

}  // namespace
