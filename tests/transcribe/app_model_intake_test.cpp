/*
 * Drives AppModel through opening, choosing, seeking, marking and preview decoding, with fakes in
 * place of files, dialogs and background work. Opening or seeking queues steps in f.tasks, and a
 * test releases them with runWork, fireTimers or settle, so it can look at the model between two
 * steps. The fake media has to know a video before its queued work runs, and the run state has to
 * be set after loading, because a load that ends during a run is dropped. What the model did is
 * read back from its getters, the media's list of reads and the dialogs' list of questions.
 */
#include "app_model_fakes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString videoA = QStringLiteral("/videos/a.mp4");
const QString videoB = QStringLiteral("/videos/b.mov");

TEST(AppModelIntake, PlacesThePlayheadTwoSecondsInOrInTheMiddle)
{
    struct Case {
        double duration, playhead;
    };
    // The playhead goes to 2 s or to half the duration, whichever is smaller: 3 s gives 1.5 and 10
    // s gives 2. At 4 s both rules give 2, which pins the point where they meet.
    for (const Case c : {Case{3, 1.5}, Case{10, 2}, Case{4, 2}}) {
        AppModelFixture f;
        f.account->current = AccountState::signedIn({});
        f.model->setModelReady(true);
        f.openLoaded(videoA, c.duration);
        ASSERT_TRUE(f.model->video());
        // The two paths are the chosen file and the file that is played. They are equal here
        // because this video needs no conversion.
        EXPECT_EQ(*f.model->video(), (VideoItem{videoA, videoA, c.duration, QSizeF(640, 480)}));
        EXPECT_EQ(f.model->playhead(), c.playhead);
        EXPECT_FALSE(f.model->loadingVideo());
        EXPECT_FALSE(f.model->frame().isNull());
        EXPECT_EQ(f.model->status(), QString());
    }
}

TEST(AppModelIntake, ShowsWhatItOpensAndConvertsAndUsesTheCopy)
{
    AppModelFixture f;
    // A reason makes the probe ask for a conversion, and the same words are put into the loading
    // text below.
    f.media->videos[videoB] = {.duration = 8, .reason = QStringLiteral("so you can jump around in it")};
    // The copy differs from its source in duration and size (7.96 s against 8 s), so the check at
    // the end can tell whose values the model took.
    f.media->videos[videoB + QStringLiteral(".copy.mp4")] = {.duration = 7.96, .size = QSizeF(480, 640)};
    f.model->openVideo(videoB);
    EXPECT_EQ(f.model->loadingVideo(), QStringLiteral("Opening b.mov…"));
    // The first step is the probe, which finds that a conversion is needed and queues it. The
    // second runWork does the conversion and sets the video.
    f.tasks->runWork();
    EXPECT_EQ(f.model->loadingVideo(),
              QStringLiteral("Converting b.mov so you can jump around in it… (only the first time)"));
    EXPECT_FALSE(f.model->video());
    f.tasks->runWork();
    ASSERT_TRUE(f.model->video());
    // The original path stays as the video's identity while the copy is what plays, so later steps
    // can still name the file the user picked.
    EXPECT_EQ(*f.model->video(), (VideoItem{videoB, videoB + QStringLiteral(".copy.mp4"), 7.96, QSizeF(480, 640)}));
    EXPECT_FALSE(f.model->loadingVideo());
}

TEST(AppModelIntake, AFailedLoadLeavesNoVideoAndShowsWhy)
{
    struct Case {
        QString path;
        QString status;
    };
    // The first path fails in the probe, as the fake media doesn't know it. The second passes the
    // probe and fails in the conversion, so both stages have to clear the loading text and report
    // their own reason.
    const Case cases[] = {
        {QStringLiteral("/videos/unknown.mp4"), VideoFailure::noVideoTrack().description()},
        {videoB, QStringLiteral("The video couldn't be converted.")},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.media->videos[videoB] = {.reason = QStringLiteral("so it can play"),
                                   .conversionFailure = QStringLiteral("The video couldn't be converted.")};
        f.model->openVideo(c.path);
        f.tasks->settle();
        EXPECT_FALSE(f.model->video()) << c.path.toStdString();
        EXPECT_FALSE(f.model->loadingVideo()) << c.path.toStdString();
        EXPECT_EQ(f.model->status(), c.status) << c.path.toStdString();

        // The next opening is not shown with the old failure under it.
        f.model->openVideo(videoA);
        // The work of this second opening isn't run, so these two checks cover what openVideo does
        // at once.
        EXPECT_TRUE(f.model->loadingVideo());
        EXPECT_EQ(f.model->status(), QString()) << c.path.toStdString();
    }
}

// Signed out, the failure gives way to the request to sign in that it
// replaced, not to an empty line that no later step fills in.
TEST(AppModelIntake, ANewOpeningWhileSignedOutStillAsksForASignIn)
{
    AppModelFixture f;
    f.account->current = AccountState::signedOut();
    // Looking up the key inserts an entry with default values, which is enough for this video to
    // load.
    f.media->videos[videoA];
    f.model->openVideo(QStringLiteral("/videos/unknown.mp4"));
    f.tasks->settle();
    ASSERT_EQ(f.model->status(), VideoFailure::noVideoTrack().description());
    // The failure text is removed here, and the sign-in request has to come back in its place
    // although the account hasn't changed since.
    f.model->openVideo(videoA);
    f.tasks->settle();
    ASSERT_TRUE(f.model->video());
    EXPECT_EQ(f.model->status(), QStringLiteral("Sign in to start."));
}

TEST(AppModelIntake, OpeningKeepsAStatusThatIsNotAboutAnEarlierOpening)
{
    AppModelFixture f;
    // This text didn't come from a failed opening. Clearing the status without looking at its
    // source would hide a message that still applies.
    f.model->setStatus(QStringLiteral("Sign recognition keeps stopping."));
    f.model->openVideo(videoA);
    EXPECT_EQ(f.model->status(), QStringLiteral("Sign recognition keeps stopping."));
}

TEST(AppModelIntake, OpeningResetsThePreviousVideo)
{
    AppModelFixture f;
    f.openLoaded(videoA);
    f.model->setArea(QRectF(0.1, 0.1, 0.5, 0.5));
    f.model->setSignerName(QStringLiteral("Ana"));
    f.model->seek(6);
    f.model->markTrimStart();
    f.model->markTrimEnd();
    // The text arrives while the run is running and the clock has a value, as in a real run. The
    // run must then leave its active states, or openVideo would be ignored.
    f.model->setRun(RunState::running);
    f.model->clock().setValue(3.0);
    f.model->receiveText(QStringLiteral("Hi."), QStringLiteral("Hi."));
    f.model->setRun(RunState::finished);
    f.model->setEndedAt(9.0);

    // The transcript is unsaved, so the model asks first, and the fake dialog agrees unless a test
    // sets confirms to false.
    f.model->openVideo(videoB);
    // No queued work has run yet, so all the resets below happen in openVideo itself and not when
    // the new video arrives. A slow load therefore can't show the old video's marks or lines.
    EXPECT_FALSE(f.model->video());
    EXPECT_TRUE(f.model->frame().isNull());
    EXPECT_EQ(f.model->run(), RunState::idle);
    // The area is given in fractions of the picture, so this rectangle is the whole picture.
    EXPECT_EQ(f.model->areaShared().value(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(f.model->trimStart(), 0);
    EXPECT_EQ(f.model->trimEnd(), std::nullopt);
    EXPECT_EQ(f.model->playhead(), 0);
    EXPECT_TRUE(f.model->signerName().isEmpty());
    EXPECT_TRUE(f.model->lines().empty());
    EXPECT_FALSE(f.model->unsaved());
    EXPECT_FALSE(f.model->endedAt());
    EXPECT_FALSE(f.model->clock().value());
    EXPECT_TRUE(f.model->recorder().currentSnapshots().empty());
    EXPECT_EQ(f.model->mode(), AppMode::home);
}

TEST(AppModelIntake, IsIgnoredDuringAnActiveRun)
{
    // A paused or finishing run still owns its video and transcript, so it blocks a new opening
    // just as a running one does.
    for (const RunState run : {RunState::running, RunState::paused, RunState::finishing}) {
        AppModelFixture f;
        f.openLoaded(videoA);
        // With a file ready in the dialog, the run state is the one thing that can keep
        // chooseVideo from opening it.
        f.dialogs->chosen = videoB;
        f.model->setRun(run);
        f.model->openVideo(videoB);
        f.model->chooseVideo();
        EXPECT_FALSE(f.model->loadingVideo());
        EXPECT_EQ(f.model->video()->url, videoA);
        // An empty queue shows that the opening was refused at the door, rather than started and
        // dropped later.
        EXPECT_TRUE(f.tasks->work.empty());
    }
}

TEST(AppModelIntake, ChoosingOpensTheChosenFileOnly)
{
    AppModelFixture f;
    // The fake dialog has no chosen file yet, which stands for a cancelled dialog, and the model
    // must not start an opening.
    f.model->chooseVideo();
    EXPECT_FALSE(f.model->loadingVideo());
    f.dialogs->chosen = videoA;
    f.model->chooseVideo();
    EXPECT_EQ(f.model->loadingVideo(), QStringLiteral("Opening a.mp4…"));
}

TEST(AppModelConfirm, AsksOnlyAboutAnUnsavedTranscript)
{
    struct Case {
        bool transcript;
        bool saved;
        QStringList asked;
    };
    // The expected list holds the title and the text of the question, and an empty list means that
    // no dialog was shown.
    const Case cases[] = {
        {true, false,
         {QStringLiteral("Open another video?"),
          QStringLiteral("The transcript you have now isn't saved, and it will be cleared.")}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.openLoaded(videoA);
        f.model->setRun(RunState::running);
        // The settled text is empty here, so words that may still change already count as a
        // transcript worth asking about.
        if (c.transcript)
            f.model->receiveText(QStringLiteral("Hello"), QString());
        f.model->setRun(RunState::stopped);
        f.model->openVideo(videoB);
        EXPECT_EQ(f.dialogs->asked, c.asked);
    }
}

TEST(AppModelConfirm, CancellingKeepsEverything)
{
    AppModelFixture f;
    f.openLoaded(videoA);
    f.model->setRun(RunState::running);
    f.model->receiveText(QStringLiteral("Hello."), QStringLiteral("Hello."));
    f.model->setRun(RunState::stopped);
    // Declining has to return before any reset. The old video, its line and the unsaved mark are
    // all checked, since losing one of them would lose work.
    f.dialogs->confirms = false;
    f.model->openVideo(videoB);
    EXPECT_EQ(f.model->video()->url, videoA);
    EXPECT_EQ(f.model->lines().size(), 1u);
    EXPECT_TRUE(f.model->unsaved());
    EXPECT_FALSE(f.model->loadingVideo());
}

TEST(AppModelSeek, ClampsToTheVideoAndWaitsForAnIdleRun)
{
    struct Case {
        RunState run;
        double to, playhead;
    };
    // In a 10 s video -4 becomes 0 and 25 becomes 10. A finished run allows seeking, while a
    // paused one leaves the playhead at 2, where loading had put it.
    const Case cases[] = {
        {RunState::idle, -4, 0},
        {RunState::idle, 25, 10},
        {RunState::finished, 6.5, 6.5},
        {RunState::paused, 6.5, 2},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.openLoaded(videoA, 10);
        f.model->setRun(c.run);
        f.model->seek(c.to);
        EXPECT_EQ(f.model->playhead(), c.playhead) << c.to;
    }
}

TEST(AppModelMarks, KeepASecondBetweenThemAndEndAtTheEnd)
{
    struct Case {
        double duration;
        double trimStart;
        std::optional<double> trimEnd;
        double playhead;
        bool markStart;
        double expectedStart;
        std::optional<double> expectedEnd;
    };
    // In the first row the end mark at 10.5 holds the start at 10.5 - 1 = 9.5 although the
    // playhead is at 10. A 0.8 s video has no room for the gap, so the start stays at 0. An end
    // marked at 0.5 is pushed to 0 + 1 = 1.0. An end at 19.96 of 20 counts as the video's own end
    // and is stored as no mark.
    const Case cases[] = {
        {20, 0, 10.5, 10, true, 9.5, 10.5},
        {0.8, 0, std::nullopt, 0.4, true, 0, std::nullopt},
        {20, 0, std::nullopt, 5, true, 5, std::nullopt},
        {20, 0, std::nullopt, 0.5, false, 0, 1.0},
        {20, 0, std::nullopt, 19.96, false, 0, std::nullopt},
        {20, 0, std::nullopt, 12, false, 0, 12},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.openLoaded(videoA, c.duration);
        // The earlier end mark is made by seeking and marking, the same way as the mark under
        // test, so it passes through the same limits.
        if (c.trimEnd) {
            f.model->seek(*c.trimEnd);
            f.model->markTrimEnd();
        }
        f.model->seek(c.playhead);
        if (c.markStart)
            f.model->markTrimStart();
        else
            f.model->markTrimEnd();
        // The pointer difference is the row's index, which names the failing case.
        EXPECT_DOUBLE_EQ(f.model->trimStart(), c.expectedStart) << &c - cases;
        EXPECT_EQ(f.model->trimEnd(), c.expectedEnd) << &c - cases;
    }
}

TEST(AppModelMarks, NeedAVideo)
{
    AppModelFixture f;
    f.model->seek(3);
    f.model->markTrimStart();
    f.model->markTrimEnd();
    EXPECT_EQ(f.model->playhead(), 0);
    EXPECT_EQ(f.model->trimEnd(), std::nullopt);
    // A seek in a loaded video starts a timer for its preview. Without a video there is nothing to
    // decode, so no timer may be left waiting.
    EXPECT_TRUE(f.tasks->timers.empty());
}

// A seek starts a timer, the timer queues a thumbnail read, and that read is followed by the exact
// frame. Loading makes reads of its own, so they are cleared in SetUp and the lists in these tests
// hold just what the seeks cause.
struct Scrubbing : testing::Test {
    AppModelFixture f;
    void SetUp() override
    {
        f.openLoaded(videoA);
        f.media->reads.clear();
    }
};

TEST_F(Scrubbing, OnlyTheLastOfQuickSeeksDecodes)
{
    f.model->seek(3);
    f.model->seek(4);
    f.model->seek(5);
    // The seeks to 3 and 4 are replaced before their timers fire, so they cost no decoding at all.
    f.tasks->settle();
    EXPECT_EQ(f.media->reads, (QStringList{QStringLiteral("thumbnail 5"), QStringLiteral("frame 5")}));
    // The fake pictures differ in width: 1 for a thumbnail and 2 for an exact frame. A width of 2
    // shows that the exact frame came last.
    EXPECT_EQ(f.model->frame().width(), 2);
}

TEST_F(Scrubbing, AnExactThumbnailIsTheLastPicture)
{
    // When the thumbnail already shows the exact time, a second read would give the same picture,
    // so it is left out.
    f.media->videos[videoA].exactThumbnail = true;
    f.model->seek(3);
    f.tasks->settle();
    EXPECT_EQ(f.media->reads, QStringList{QStringLiteral("thumbnail 3")});
}

TEST_F(Scrubbing, ACancelledFetchNeverSetsThePicture)
{
    f.model->seek(3);
    // Firing the timer queues the thumbnail read without running it, which leaves the fetch
    // halfway for the cancel below.
    f.tasks->fireTimers();
    ASSERT_EQ(f.tasks->work.size(), 1u);
    QSignalSpy frames(f.model.get(), &AppModel::frameChanged);
    // The thumbnail is being read when the run starts.
    f.model->cancelPreview();
    f.tasks->settle();
    EXPECT_EQ(frames.count(), 0);
    // The queued read still takes place, as cancelling doesn't take it out of the queue. Its
    // result is dropped and no exact frame follows.
    EXPECT_EQ(f.media->reads, QStringList{QStringLiteral("thumbnail 3")});
}

TEST_F(Scrubbing, AFetchCancelledAfterItsThumbnailReadsNoExactFrame)
{
    f.model->seek(3);
    f.tasks->fireTimers();
    f.tasks->runWork();
    EXPECT_EQ(f.model->frame().width(), 1);
    f.model->cancelPreview();
    // The cancel lands between the two reads. The thumbnail that is already shown stays, and
    // settling must not add the exact frame.
    f.tasks->settle();
    EXPECT_EQ(f.media->reads, QStringList{QStringLiteral("thumbnail 3")});
    EXPECT_EQ(f.model->frame().width(), 1);
}

TEST(AppModelStaleLoad, ASupersededLoadDropsItsResult)
{
    AppModelFixture f;
    f.media->videos[videoA] = {.duration = 30, .reason = QStringLiteral("so it can play")};
    f.media->videos[videoA + QStringLiteral(".copy.mp4")] = {.duration = 30};
    f.media->videos[videoB] = {.duration = 12};
    f.model->openVideo(videoA);
    f.tasks->runWork();  // A's probe: its conversion is queued
    f.model->openVideo(videoB);
    // The number picks a queue entry. A's conversion waits at 0 and B's probe at 1, so B overtakes
    // A.
    f.tasks->runWork(1);  // B loads while A is still converting
    ASSERT_EQ(f.model->video()->url, videoB);
    f.model->setRun(RunState::running);
    // Accepting this late result would swap the video under a run in progress, so the model has to
    // know that A is no longer the newest opening.
    f.tasks->runWork(0);  // A's conversion ends mid-run
    EXPECT_EQ(f.model->video()->url, videoB);
    EXPECT_EQ(f.model->run(), RunState::running);
    EXPECT_FALSE(f.model->loadingVideo());
}

TEST(AppModelStaleLoad, AnOlderProbeEndingLastDoesNotReplaceTheNewerVideo)
{
    AppModelFixture f;
    f.media->videos[videoA] = {.duration = 30};
    f.media->videos[videoB] = {.duration = 12};
    f.model->openVideo(videoA);
    f.model->openVideo(videoB);
    // Both probes are queued, and the newer one at 1 is run first. Which opening wins depends on
    // the order of the calls, not on the order in which the work ends.
    f.tasks->runWork(1);
    f.tasks->runWork(0);
    f.tasks->settle();
    EXPECT_EQ(f.model->video()->url, videoB);
    EXPECT_EQ(f.model->playhead(), 2);
}

TEST(AppModelStaleLoad, NoLoadSetsTheVideoDuringARun)
{
    AppModelFixture f;
    f.model->openVideo(videoA);
    // The run begins while the probe is still queued. Its result must be dropped, but the loading
    // text still has to go, or it would stay for good.
    f.model->setRun(RunState::running);
    f.tasks->settle();
    EXPECT_FALSE(f.model->video());
    EXPECT_FALSE(f.model->loadingVideo());
    EXPECT_TRUE(f.media->reads.filter(QStringLiteral("thumbnail")).isEmpty());
}

TEST(AppModelStaleLoad, ASupersededFailureShowsNothing)
{
    AppModelFixture f;
    f.media->videos[videoB] = {.duration = 12};
    f.model->openVideo(QStringLiteral("/videos/broken.mp4"));
    f.model->openVideo(videoB);
    f.model->setStatus(QStringLiteral("before"));
    // This runs the failing older probe while B is still waiting. Its failure may touch neither
    // the status nor B's loading text.
    f.tasks->runWork(0);
    EXPECT_EQ(f.model->status(), QStringLiteral("before"));
    EXPECT_EQ(f.model->loadingVideo(), QStringLiteral("Opening b.mov…"));
}

}  // namespace
