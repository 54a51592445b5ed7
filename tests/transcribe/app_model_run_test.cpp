/*
 * Runs whole transcriptions against a fake engine, player, clock and account, and checks the
 * state, status and engine calls they leave. A call to start hands playback to a worker; script
 * ties callbacks to times in the video, and waitForRun waits until the model reaches a state.
 * Callbacks hold references to locals of the test, so a test that starts a run also sees it end
 * before those locals go. The engine must be ready and the account signed in before a start or a
 * resume is accepted.
 */
#include "app_model_fakes.h"
#include "captions/sidecar_files.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Loading leaves the playhead at 2 s, but a run begins at the start mark, which is 0 here, so
// these runs cover the full 10 s.
struct RunFixture : AppModelFixture {
    RunFixture() { openLoaded(QStringLiteral("/videos/a.mp4"), 10); }
};

TEST(AppModelStart, RefusesWithoutAVideoDuringARunOrWhileClosing)
{
    struct Case {
        const char* name;
        std::function<void(AppModelFixture&)> arrange;
    };
    // Each row brings the model into a state in which start has to do nothing. Being busy is the
    // state that quit puts the model in.
    const Case cases[] = {
        {"no video", [](AppModelFixture&) {}},
        {"closing", [](AppModelFixture& f) { f.openLoaded(); f.model->setBusy(true); }},
        {"a run paused", [](AppModelFixture& f) { f.openLoaded(); f.model->setRun(RunState::paused); }},
        {"a run finishing", [](AppModelFixture& f) { f.openLoaded(); f.model->setRun(RunState::finishing); }},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        c.arrange(f);
        // The state and status are taken after arranging, because each row has its own. A refusal
        // has to leave both as they were, without a message.
        const RunState before = f.model->run();
        const QString status = f.model->status();
        f.model->start();
        EXPECT_EQ(f.model->run(), before) << c.name;
        EXPECT_EQ(f.model->status(), status) << c.name;
        // A start begins by clearing the engine, so an empty list shows that the refusal came
        // before that.
        EXPECT_TRUE(f.engine->calls().isEmpty()) << c.name;
    }
}

TEST(AppModelStart, AsksForWhatItLacks)
{
    // One model goes through the requirements in the order in which they are checked: first the
    // account, then the engine. The run stays idle throughout.
    AppModelFixture f;
    f.openLoaded();
    f.account->current = AccountState::signedOut();
    f.model->start();
    EXPECT_EQ(f.model->status(), QStringLiteral("Sign in to start."));

    f.account->current = AccountState::signedIn(QStringLiteral("ana"));
    // With the account in order the engine is the next obstacle. This start doesn't begin a run,
    // but it does begin the warm-up, which is why engine->starts is 1.
    f.engine->ready = false;
    f.model->start();
    EXPECT_EQ(f.model->status(), QStringLiteral("Getting sign recognition ready…"));
    EXPECT_EQ(f.engine->starts, 1) << "warmed up";
    f.model->setWarming(false);
    // An engine that can't start gives its own reason, and the user sees that instead of the
    // general text about getting ready.
    f.engine->failure = QStringLiteral("The sign engine can't start.");
    f.model->start();
    EXPECT_EQ(f.model->status(), QStringLiteral("The sign engine can't start."));
    f.engine->running = true;  // warming up changes nothing more
    f.model->start();
    EXPECT_EQ(f.model->status(), QStringLiteral("Sign recognition is getting ready. Try again in a moment."));
    EXPECT_EQ(f.model->run(), RunState::idle);
}

TEST(AppModelStart, StatusSaysWhereThePartBegins)
{
    struct Case {
        double trimStart;
        QString status;
    };
    // 75 s is shown as 1:15. A part that begins at 0 needs no search through the video, so its
    // text names no position.
    const Case cases[] = {
        {75, QStringLiteral("Getting 1:15 in the video…")},
        {0, QStringLiteral("Starting…")},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.openLoaded(QStringLiteral("/videos/a.mp4"), 100);
        f.model->seek(c.trimStart);
        f.model->markTrimStart();
        // The callback is tied to the first moment of the part, where the playhead must already
        // stand at the start mark.
        script(f, 100, {{c.trimStart, [&] { EXPECT_EQ(f.model->playhead(), c.trimStart); }}});
        f.model->start();
        EXPECT_EQ(f.model->status(), c.status);
        EXPECT_EQ(f.model->run(), RunState::running);
        // The status was checked right after start, so the rest of the video isn't needed. The run
        // is still awaited, because its callback refers to f and c.
        f.model->stop();
        EXPECT_TRUE(waitForRun(*f.model, RunState::stopped));
    }
}

TEST(AppModelStart, AsksBeforeClearingAnUnsavedTranscript)
{
    RunFixture f;
    // The text arrives in the middle of the run, so the run ends with one line that isn't saved.
    script(f, 2, {{1.0, [&] { f.model->receiveText(QStringLiteral("Hi."), QStringLiteral("Hi.")); }}});
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::finished));
    ASSERT_TRUE(f.model->unsaved());

    // Declining must leave the finished run and its line untouched, which means asking before
    // anything is cleared.
    f.dialogs->confirms = false;
    f.model->start();
    EXPECT_EQ(f.dialogs->asked, (QStringList{QStringLiteral("Start over?"),
                                             QStringLiteral("The transcript you have now isn't saved, and it will be "
                                                            "cleared.")}));
    EXPECT_EQ(f.model->run(), RunState::finished);
    EXPECT_EQ(f.model->lines().size(), 1u);

    f.dialogs->confirms = true;
    f.model->start();
    EXPECT_EQ(f.model->run(), RunState::running);
    // The lines are gone as soon as start returns, before the script adds its text again in the
    // second run.
    EXPECT_TRUE(f.model->lines().empty());
    EXPECT_TRUE(waitForRun(*f.model, RunState::finished));
}

TEST(AppModelRun, PlaysToTheEndAndClosesTheRun)
{
    RunFixture f;
    // The signing spans are read back from disk by this path at the end of the test, so the video
    // needs a real folder that can be written to.
    QTemporaryDir videos;
    const QString path = videos.filePath(QStringLiteral("talk.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("video") == 5);
    file.close();
    f.openLoaded(path, 4);
    int attention = 0;
    f.model->requestAttention = [&] { ++attention; };
    // The spy is made after loading, so the preview of the loaded video isn't counted among the
    // run's pictures.
    QSignalSpy previews(f.model.get(), &AppModel::frameChanged);
    script(f, 4,
           {{0.5,
             [&] {
                 EXPECT_EQ(f.model->status(), QStringLiteral("Transcribing. The video plays in real time."));
                 // One hold is taken for the length of the run. The count has to be back at 0
                 // afterwards, or the hold would outlive the work it was taken for.
                 EXPECT_EQ(f.system->held.load(), 1);
                 f.model->signingChanged(true);
             }},
            {2.0, [&] { f.model->receiveText(QStringLiteral("Good morning."), QStringLiteral("Good morning.")); }},
            {3.0, [&] { f.model->signingChanged(false); }}});

    // Loading may have refreshed the account already, so the test counts from here.
    const int refreshes = f.account->refreshes;
    f.model->start();
    // The engine is cleared before it accepts frames, so text of an earlier run can't get into
    // this one.
    EXPECT_EQ(f.engine->calls(), (QStringList{QStringLiteral("clear"), QStringLiteral("accept")}));
    ASSERT_TRUE(waitForRun(*f.model, RunState::finished));

    // After the last frame the engine is told that the input has ended, and then it refuses
    // further frames. The other order would shut it before the ending is announced.
    EXPECT_EQ(f.engine->calls(), (QStringList{QStringLiteral("clear"), QStringLiteral("accept"), QStringLiteral("end"),
                                              QStringLiteral("refuse")}));
    // 30 frames a second for 4 s, with a frame at both 0 and 4, make 121. The engine gets every
    // one, unlike the preview.
    EXPECT_EQ(f.engine->frames().size(), 4u * 30 + 1);
    EXPECT_EQ(f.model->endedAt(), 4.0);
    EXPECT_EQ(f.model->status(), QStringLiteral("Done. Save the transcript."));
    EXPECT_EQ(attention, 1);
    EXPECT_EQ(f.system->reason, QStringLiteral("Transcribing a video in real time"));
    EXPECT_EQ(f.system->held.load(), 0);
    // Signing was reported at 0.5 and 3.0. The model moves both back by 0.3 s, since a report
    // comes after the movement it is about, which gives 0.2 and 2.7.
    EXPECT_EQ(f.model->signingSpans(), (SigningSpans{{0.2, 2.7}}));
    EXPECT_EQ(CaptionFile::readSigning(path), (std::vector<CaptionFile::SigningSpan>{{0.2, 2.7}}));
    // At most 20 pictures a second reach the main thread.
    EXPECT_GE(previews.size(), 4 * 10);
    // For 4 s the limits are 40 and 81 pictures, the odd one being the picture at the very start.
    // The lower limit keeps the preview from standing still.
    EXPECT_LE(previews.size(), 4 * 20 + 1);
    EXPECT_EQ(f.account->refreshes, refreshes + 1) << "the account is refreshed after the run";
}

TEST(AppModelRun, CropsFramesToTheSignerBox)
{
    struct Case {
        QRectF area;
        std::optional<QRectF> box;
    };
    // The area is in fractions and the box in pixels: 0.25 × 1920 = 480, 0.5 × 1080 = 540, and the
    // size is 960 by 540. The whole picture is passed as no box, not as a box of full size.
    const Case cases[] = {
        {QRectF(0, 0, 1, 1), std::nullopt},
        {QRectF(0.25, 0.5, 0.5, 0.5), QRectF(480, 540, 960, 540)},
    };
    for (const Case& c : cases) {
        RunFixture f;
        f.model->setArea(c.area);
        script(f, 1, {});
        f.model->start();
        ASSERT_TRUE(waitForRun(*f.model, RunState::finished));
        const std::vector<FakeEngine::Frame> frames = f.engine->frames();
        ASSERT_FALSE(frames.empty());
        for (const FakeEngine::Frame& frame : frames) {
            // The frame keeps its full size, and the box travels beside it for the engine to use.
            EXPECT_EQ(frame.size, QSize(1920, 1080));
            EXPECT_EQ(frame.box, c.box);
        }
    }
}

TEST(AppModelRun, EndTimeFollowsHowTheRunEnded)
{
    struct Case {
        const char* name;
        std::optional<double> endMark;
        std::optional<double> stopAt;
        RunState ended;
        double endedAt;
    };
    // A run that plays out ends at the end mark, or at the video's 10 s without one. A stopped run
    // ends at the last frame that was played, here 2.0, so the time after it isn't counted as
    // transcribed.
    const Case cases[] = {
        {"to an end mark", 9.0, std::nullopt, RunState::finished, 9.0},
        {"to the video's end", std::nullopt, std::nullopt, RunState::finished, 10.0},
        {"stopped: the last frame's time", std::nullopt, 2.0, RunState::stopped, 2.0},
    };
    for (const Case& c : cases) {
        RunFixture f;
        if (c.endMark) {
            // 9 s lies far enough from both the start and the video's end that the mark stays
            // exactly where it is set.
            f.model->seek(*c.endMark);
            f.model->markTrimEnd();
        }
        Actions actions;
        if (c.stopAt)
            actions[*c.stopAt] = [&] { f.model->stop(); };
        // The actions are filled before this call, and without a stop time they are empty, so the
        // run plays through.
        script(f, 10, actions);
        f.model->start();
        ASSERT_TRUE(waitForRun(*f.model, c.ended)) << c.name;
        EXPECT_EQ(f.model->endedAt(), c.endedAt) << c.name;
    }
}

TEST(AppModelRun, PausesResumesAndStops)
{
    RunFixture f;
    script(f, 10, {{1.0, [&] {
                        f.model->resume();  // not paused: nothing
                        EXPECT_EQ(f.model->run(), RunState::running);
                        f.model->pause();
                    }}});
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::paused));
    EXPECT_EQ(f.model->status(), QStringLiteral("Paused."));
    // A paused run refuses frames at the engine, and resuming accepts them again without a clear,
    // so the text so far is kept.
    EXPECT_EQ(f.engine->calls().last(), QStringLiteral("refuse"));

    // The engine is running but not ready, so resuming has to be turned down. The run stays paused
    // instead of playing video that nobody reads.
    f.engine->ready = false;
    f.engine->running = true;
    f.model->resume();
    EXPECT_EQ(f.model->run(), RunState::paused);
    EXPECT_EQ(f.model->status(), QStringLiteral("Sign recognition is getting ready. Try again in a moment."));

    f.engine->ready = true;
    f.model->resume();
    EXPECT_EQ(f.model->run(), RunState::running);
    EXPECT_EQ(f.model->status(), QStringLiteral("Transcribing. The video plays in real time."));
    EXPECT_EQ(f.engine->calls().last(), QStringLiteral("accept"));

    // Playback is held while paused, so the stop has to release it as well as end it. Otherwise
    // the wait below would time out.
    f.model->pause();
    f.model->stop();  // while paused: playback ends all the same
    EXPECT_EQ(f.model->status(), QStringLiteral("Stopping…"));
    ASSERT_TRUE(waitForRun(*f.model, RunState::stopped));
    // Between the resume and the pause the worker may hand out a frame or two.
    EXPECT_GE(f.model->endedAt().value_or(0), 1.0);
    EXPECT_LT(f.model->endedAt().value_or(10), 10.0);
    EXPECT_EQ(f.model->status(), QStringLiteral("Stopped."));
}

// Once playback is over, the run waits for the last text. Pausing or stopping then has nothing
// left to act on and must not change the state or the status.
TEST(AppModelRun, FinishingIgnoresPauseAndStop)
{
    RunFixture f;
    // The flags are shared between the test's thread and the worker, which is why they are atomic.
    std::atomic<bool> played = false;
    f.media->player = [&](VideoPlayer& player, double start, std::optional<double> end,
                          const VideoPlayer::FrameCallback& frame) {
        const bool result = FakeMedia::playFrames(player, 1, start, end, frame);
        played = true;
        return result;
    };
    // The wait for the last text holds until the test has tried.
    std::atomic<bool> tried = false;
    // The clock also waits during playback, so the hook holds it only once the video has been
    // played. That keeps the run in its finishing state until the test has made its calls.
    f.clock->onWait = [&](double) {
        while (played && !tried)
            std::this_thread::yield();
    };
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::finishing));
    EXPECT_EQ(f.model->status(), QStringLiteral("Finishing the last sentence…"));
    f.model->pause();
    f.model->stop();
    EXPECT_EQ(f.model->run(), RunState::finishing);
    EXPECT_EQ(f.model->status(), QStringLiteral("Finishing the last sentence…"));
    // This lets the worker go on. Without it the run would stay in its finishing state.
    tried = true;
    EXPECT_TRUE(waitForRun(*f.model, RunState::finished));
}

TEST(AppModelRun, WaitsForTheLastTextToSettle)
{
    struct Case {
        const char* name;
        std::vector<double> changes;  // seconds after playback ended
        double waited;
    };
    std::vector<double> everySecond;
    for (int s = 1; s <= 20; ++s)
        everySecond.push_back(s);
    // The wait ends after 2 s without a change, so a last change at 3 s gives 3 + 2 = 5. Changes
    // every second would keep that pause from ever coming, and the limit of 12 s ends the wait
    // instead.
    const Case cases[] = {
        {"no change", {}, 2.0},
        {"changes stop: 2 s after the last", {1.0, 2.0, 3.0}, 5.0},
        {"changes every second: the limit", everySecond, 12.0},
    };
    for (const Case& c : cases) {
        RunFixture f;
        std::atomic<bool> played = false;
        double playedAt = 0;
        f.media->player = [&](VideoPlayer& player, double start, std::optional<double> end,
                              const VideoPlayer::FrameCallback& frame) {
            const bool result = FakeMedia::playFrames(player, 1, start, end, frame);
            // The time is stored before played is set, so the hook below can't measure from the
            // initial 0.
            playedAt = f.clock->now();
            played = true;
            return result;
        };
        double lastWait = 0;
        std::size_t next = 0;
        // The index lives outside the hook and goes up with each recorded change, so no change is
        // recorded twice however often the clock waits.
        f.clock->onWait = [&](const double now) {
            if (!played)
                return;
            lastWait = now - playedAt;
            // The small margin lets a change at exactly 3 s count as due even if added steps come
            // to slightly less.
            for (; next < c.changes.size() && c.changes[next] <= lastWait + 1e-9; ++next)
                f.model->recorder().record(QStringLiteral("text %1").arg(next), now);
        };
        f.model->start();
        ASSERT_TRUE(waitForRun(*f.model, RunState::finished)) << c.name;
        EXPECT_NEAR(lastWait, c.waited, 1e-9) << c.name;
    }
}

TEST(AppModelRun, PlaybackFailureStopsTheRunWithItsText)
{
    RunFixture f;
    // The player throws before it hands out a frame. The error must cross from the worker to the
    // status, and with no last frame there is no end time.
    f.media->player = [](VideoPlayer&, double, std::optional<double>, const VideoPlayer::FrameCallback&) -> bool {
        throw VideoFailure::noVideoTrack();
    };
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::stopped));
    EXPECT_EQ(f.model->status(), VideoFailure::noVideoTrack().description());
    EXPECT_EQ(f.model->endedAt(), std::nullopt);
}

TEST(AppModelRun, DecoderHiccupOnlyChangesTheStatus)
{
    RunFixture f;
    f.media->player = [](VideoPlayer& player, double start, std::optional<double> end,
                         const VideoPlayer::FrameCallback& frame) {
        FakeFrameSource source = evenFrames(30, 10);
        // The first attempt fails after 75 / 30 = 2.5 s, which the status shows as 0:02 in whole
        // seconds. Later attempts succeed, so the player can carry on from there.
        source.failsAt = [](const int attempt, const double time) { return attempt == 1 && time > 75.0 / 30; };
        return player.play(source, start, end, 1.0, frame);
    };
    // Later texts replace the message before the run is over, so each status is collected as it
    // changes.
    QStringList statuses;
    QObject::connect(f.model.get(), &AppModel::statusChanged, [&] { statuses << f.model->status(); });
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::finished));
    EXPECT_TRUE(statuses.contains(QStringLiteral("The video decoder hiccuped at 0:02. Carried on.")))
        << statuses.join(u'|').toStdString();
}

TEST(AppModelRun, ChecksTheMinutesWhileItRuns)
{
    AppModelFixture f;
    // The interval has to be set before makeModel builds the model again. One millisecond makes
    // the check fall due within this short run.
    f.timing.usageInterval = std::chrono::milliseconds(1);
    f.makeModel();
    f.openLoaded();
    script(f, 2, {{1.0, [&] {
                       // The fake account keeps the refresh pending until it is called, so the
                       // answer can be given while the run is still at 1 s.
                       EXPECT_TRUE(QTest::qWaitFor([&] { return bool(f.account->pendingRefresh); }, 10'000));
                       f.account->left = 12;
                       // The stored callback is taken out before it is called, which leaves room
                       // for the next refresh to be stored.
                       std::exchange(f.account->pendingRefresh, nullptr)();
                       EXPECT_EQ(f.model->status(), QStringLiteral("About 12 minutes of captioning time left."));
                   }}});
    f.model->start();
    EXPECT_TRUE(waitForRun(*f.model, RunState::finished));
}

// Quitting has to end a run that isn't moving. It collects the last text first and stops the
// engine after that, since a stopped engine could deliver nothing more.
TEST(AppModelQuit, EndsThePausedRunThenStopsTheEngine)
{
    RunFixture f;
    script(f, 10, {{1.0, [&] { f.model->pause(); }}});
    f.model->start();
    ASSERT_TRUE(waitForRun(*f.model, RunState::paused));
    bool replied = false;
    // Quitting returns at once and reports by callback, so the busy state and its text can be
    // checked before the closing is done.
    f.model->quit([&] { replied = true; });
    EXPECT_TRUE(f.model->busy());
    EXPECT_EQ(f.model->status(), QStringLiteral("Closing…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replied; }, 10'000));
    const QStringList calls = f.engine->calls();
    ASSERT_GE(calls.size(), 2);
    EXPECT_LT(calls.indexOf(QStringLiteral("end")), calls.indexOf(QStringLiteral("stop waiting")))
        << "the last text was awaited first";
    EXPECT_TRUE(waitForRun(*f.model, RunState::stopped));
    // The model stays busy after the reply, and that is what turns this start down.
    f.model->start();
    EXPECT_EQ(f.model->run(), RunState::stopped) << "closing refuses a start";
}

TEST(AppModelQuit, GoingAwayEndsARunWithoutWaiting)
{
    RunFixture f;
    // An hour of video makes sure that the run is still going when the model is destroyed.
    f.openLoaded(QStringLiteral("/videos/long.mp4"), 3600);
    f.model->start();
    // Waiting for a frame puts the worker in the middle of playback, the hardest moment for the
    // model to go away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.engine->frames().empty(); }, 10'000));
    f.model.reset();  // returns once the worker has ended
    QCoreApplication::processEvents();  // what the worker posted finds no model
}

}  // namespace
