/*
 * Drives the editor model's playback and timeline over fake media, tasks and a fake clock, and
 * checks the playheads, pictures and reads that come of it. A test opens a video, seeks or plays,
 * then calls finishPlay to run the play or settle to let pending timers and work finish.
 * takePlayheads hands over the playheads gathered so far and empties the list, so it is called
 * before the step to be measured as well as after it. Pictures gather in frames and the media's
 * requests in media->reads. Loops over cases share one model, so they open the video again and
 * clear what they count.
 */
#include "playback_fixture.h"

#include <QSignalSpy>

namespace {

using EditorPlaybackTest = PlaybackTest;

// A play without a start goes on from the playhead and shows the next frame: 3.01 gives 3.04. With
// 0.06 s left, at 19.94, the frame at 19.96 is still shown; with 0.04 s left, at 19.96, the play
// begins again at 0.
TEST_F(EditorPlaybackTest, PlayFromThePlayheadStartsAtZeroOnlyWithinTheEndGuard)
{
    struct Case {
        double playhead;
        double firstFrame;
    };
    // Frames every 0.04 s of a 20 s video.
    for (const Case& c : {Case{19.96, 0}, Case{19.94, 19.96}, Case{3.01, 3.04}}) {
        SCOPED_TRACE(c.playhead);
        openVideo({});
        model.playback().seek(c.playhead);
        // Drops the playhead the seek reported, which would otherwise pass for the play's first
        // frame below.
        takePlayheads();
        model.playback().play(std::nullopt, std::nullopt, 1);
        EXPECT_TRUE(model.playback().playing());
        // The starting state ends once the play is under way, so it is checked both before and
        // after finishPlay.
        EXPECT_TRUE(model.playback().starting());
        finishPlay();
        const std::vector<double> shown = takePlayheads();
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(shown.front(), c.firstFrame, 1e-9);
        EXPECT_FALSE(model.playback().starting());
    }
}

// The play goes on from the playhead only with more than 0.05 s to spare on both sides: 2.05 and
// 3.95 go back to 2, while 2.06 and 3.94 go on to the next frame. From outside the caption, as at
// 1, it starts at 2.
TEST_F(EditorPlaybackTest, PlayKeyContinuesACaptionOnlyFromWellInsideIt)
{
    struct Case {
        double playhead;
        double firstFrame;
    };
    // The caption shows from 2 to 4 s; frames come every 0.04 s.
    for (const Case& c : {Case{2.05, 2.0}, Case{2.06, 2.08}, Case{3.94, 3.96}, Case{3.95, 2.0}, Case{1.0, 2.0}}) {
        SCOPED_TRACE(c.playhead);
        openVideo(document({caption("one two", 2, 4)}));
        model.select(0, false);
        model.playback().seek(c.playhead);
        takePlayheads();
        model.playback().togglePlay();
        EXPECT_TRUE(model.playback().playingCaption());
        finishPlay();
        const std::vector<double> shown = takePlayheads();
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(shown.front(), c.firstFrame, 1e-9);
        // A play that ends on its own leaves the playhead at its end.
        EXPECT_EQ(shown.back(), 4.0);
        EXPECT_FALSE(model.playback().playingCaption());
    }
}

// The offset is taken off the stored times: a caption stored at 1 to 3 s with an offset of 2 shows
// at -1 to 1 s. The play is then cut to the video, so it runs from 0 to 1, and one from 19 to 25 s
// ends at 20.
TEST_F(EditorPlaybackTest, PlayingACaptionKeepsInsideTheVideo)
{
    struct Case {
        double start;
        double end;
        double firstFrame;
        double lastPlayhead;
    };
    for (const Case& c : {Case{-1, 1, 0, 1}, Case{19, 25, 19, 20}}) {
        SCOPED_TRACE(c.start);
        Captions captions = document({caption("one two", c.start + 2, c.end + 2)});
        captions.offset = 2;
        openVideo(captions);
        model.select(0, false);
        // 10 s lies outside both captions, so the first frame can't come from the playhead.
        model.playback().seek(10);
        takePlayheads();
        model.playback().playCaption();
        finishPlay();
        const std::vector<double> shown = takePlayheads();
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(shown.front(), c.firstFrame, 1e-9);
        EXPECT_EQ(shown.back(), c.lastPlayhead);
    }
}

TEST_F(EditorPlaybackTest, TogglingWhilePlayingOnlyStops)
{
    openVideo(document({caption("one two", 2, 4)}));
    model.select(0, false);
    model.playback().togglePlay();
    takePlayheads();
    // finishPlay hasn't run, so this stops a play that is still starting; that state has to be
    // cleared along with the playing ones.
    model.playback().togglePlay();
    EXPECT_FALSE(model.playback().playing());
    EXPECT_FALSE(model.playback().playingCaption());
    EXPECT_FALSE(model.playback().starting());
}

// Played pictures come at the size the screen shows them; a paused one is
// replaced by the full frame there, unless something else follows at once.
TEST_F(EditorPlaybackTest, PausingShowsTheFullFrameAtThePlayhead)
{
    struct Case {
        const char* name;
        std::function<void(EditorModel&)> next;
        QStringList reads;
    };
    const Case cases[] = {
        {"pause", [](EditorModel&) {}, {"frame 2"}},
        {"seek", [](EditorModel& m) { m.playback().seek(5); }, {"thumbnail 5", "frame 5"}},
        {"play", [](EditorModel& m) { m.playback().play(7, 8, 1); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openVideo({});
        model.playback().play(0, 2, 1);
        finishPlay();
        model.playback().play(std::nullopt, std::nullopt, 1);
        // The first play ended at 2 and the second went on from there, so the full frame for this
        // stop is read as "frame 2".
        model.stop();
        c.next(model);
        finishPlay();
        // Clears away the plays' own pictures. What the stop or the seek asks for is read only in
        // settle.
        media->reads.clear();
        frames.clear();
        tasks->settle();
        EXPECT_EQ(media->reads, c.reads);
        // In frames, 1 marks a quick picture and 2 a full one, whatever their time; 0 here means
        // that none came. A pause and a seek therefore both end on a full frame.
        EXPECT_EQ(frames.empty() ? 0 : frames.back(), c.reads.isEmpty() ? 0 : 2);
    }
}

TEST_F(EditorPlaybackTest, AReplacedPlayGivesNoFramesNoEndAndNoFinish)
{
    openVideo({});
    int firstFinished = 0;
    int secondFinished = 0;
    model.playback().play(0, 2, 1, [&] { ++firstFinished; });
    // Replacing a play is not finishing it: the first callback must stay silent, or its caller
    // would act on an end that was never reached.
    model.playback().play(10, 11, 1, [&] { ++secondFinished; });
    finishPlay();
    EXPECT_EQ(firstFinished, 0);
    EXPECT_EQ(secondFinished, 1);
    const std::vector<double> shown = takePlayheads();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](double t) { return t >= 10; }));
    EXPECT_EQ(shown.back(), 11.0);
}

TEST_F(EditorPlaybackTest, FramesReachTheScreenAtMostOncePerInterval)
{
    // Frames every 0.02 s: every other one is dropped.
    std::vector<double> times;
    for (int i = 0; i < 50; ++i)
        times.push_back(i * 0.02);
    video->source = FakeFrameSource(times, {0});
    openVideo({});
    model.playback().play(0, std::nullopt, 1);
    finishPlay();
    // The 50 frames run from 0 to 0.98 s, and those at 0, 0.04 and so on up to 0.96 are left.
    EXPECT_EQ(frames.size(), 25u);
    // The first frame, at 0, left the playhead where it stood.
    const std::vector<double> shown = takePlayheads();
    ASSERT_EQ(shown.size(), 24u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], double(i + 1) * 0.04, 1e-9);
}

TEST_F(EditorPlaybackTest, FramesAtTheVideosPaceAllReachTheScreenWhenHandedOverLate)
{
    struct Case {
        int framesPerSecond;
        double late;  // how late every other wait ends
    };
    for (const Case& c : {Case{30, 0.004}, Case{30, 0.02}, Case{25, 0.015}}) {
        SCOPED_TRACE(testing::Message() << c.framesPerSecond << " fps, " << c.late << " s late");
        int waits = 0;
        clock->lateBy = [&](double) { return ++waits % 2 ? c.late : 0; };
        video->source = evenFrames(c.framesPerSecond, 1);
        openVideo({});
        frames.clear();
        model.playback().play(0, std::nullopt, 1);
        finishPlay();
        // One second of frames counts both ends: 31 at 30 fps and 26 at 25.
        EXPECT_EQ(frames.size(), std::size_t(c.framesPerSecond) + 1);
        // The function refers to waits and c, which end with this pass, so it must not stay behind
        // on the clock.
        clock->lateBy = nullptr;
    }
}

TEST_F(EditorPlaybackTest, AVideoThatCannotBeReadEndsThePlayAtItsEndTime)
{
    video->source.failsAt = [](int, double) { return true; };
    openVideo({});
    int finished = 0;
    // No frame can move the playhead here, so it is the end of the play that puts it at 3. The
    // callback still runs, so a caller waiting for the end isn't left hanging.
    model.playback().play(1, 3, 1, [&] { ++finished; });
    finishPlay();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(model.playback().playhead(), 3.0);
}

// The exact frame follows unless the quick picture is the one on screen at
// the time: one from within a tenth of a second may be a frame or two early.
TEST_F(EditorPlaybackTest, QuickSeeksMakeOneStillPictureThenTheExactFrameOnce)
{
    struct Case {
        bool exactThumbnail;
        bool thumbnailAtTime;
        QStringList reads;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {false, false, {"thumbnail 3", "frame 3"}, {1, 2}},
        {true, false, {"thumbnail 3", "frame 3"}, {1, 2}},
        {true, true, {"thumbnail 3"}, {1}},
    };
    // Both flags are needed to leave out the exact frame: an exact thumbnail alone may belong to
    // another time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exactThumbnail << c.thumbnailAtTime);
        media->exactThumbnail = c.exactThumbnail;
        media->thumbnailAtTime = c.thumbnailAtTime;
        media->reads.clear();
        frames.clear();
        openVideo({});
        model.playback().seek(1);
        model.playback().seek(2);
        // All three seeks come before a timer fires, so the last replaces the others and neither 1
        // nor 2 is read.
        model.playback().seek(3);
        tasks->settle();
        EXPECT_EQ(media->reads, c.reads);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(EditorPlaybackTest, ASeekOrPlayCancelsTheExactFrameStillToCome)
{
    struct Case {
        const char* name;
        std::function<void(EditorModel&)> next;
    };
    const Case cases[] = {
        {"seek", [](EditorModel& m) { m.playback().seek(5); }},
        {"play", [](EditorModel& m) { m.playback().play(5, 6, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        media->reads.clear();
        openVideo({});
        model.playback().seek(3);
        tasks->fireTimers();
        tasks->runWork();  // the quick picture; the exact frame waits
        c.next(model);
        tasks->fireTimers();
        // One job may be the thumbnail of 5; a second would be the exact frame of 3.
        EXPECT_TRUE(tasks->work.size() <= 1);
        tasks->settle();
        EXPECT_FALSE(media->reads.contains(QStringLiteral("frame 3")));
        finishPlay();
    }
}

TEST_F(EditorPlaybackTest, SeeksStayInsideTheVideoAndAskNoPictureWithoutOne)
{
    open({}, 20);
    model.playback().seek(-3);
    EXPECT_EQ(model.playback().playhead(), 0.0);
    model.playback().seek(25);
    EXPECT_EQ(model.playback().playhead(), 20.0);
    // Without a video the seeks still move the playhead, but set no timer that would lead to a
    // picture.
    EXPECT_TRUE(tasks->timers.empty());
    model.setVideoURL(QStringLiteral("/videos/talk.mp4"));
    model.playback().seek(4);
    EXPECT_EQ(tasks->timers.size(), 1u);
}

// An edge has to lie beyond the playhead: from 2, forward gives 4. With none on that side, as back
// from 1 or forward from 9, or with direction 0, the playhead stays.
TEST_F(EditorPlaybackTest, EdgeJumpsSkipTheEdgeThePlayheadStandsOn)
{
    struct Case {
        double playhead;
        int direction;
        double expected;
    };
    // Edges at 2, 4, 6 and 8 s.
    for (const Case& c : {Case{2, 1, 4}, Case{2.01, 1, 4}, Case{4, -1, 2}, Case{1, -1, 1}, Case{9, 1, 9},
                          Case{5, 0, 5}, Case{8.5, -1, 8}}) {
        SCOPED_TRACE(testing::Message() << c.playhead << " " << c.direction);
        openVideo(document({caption("one two", 2, 4), caption("three four", 6, 8)}));
        model.playback().seek(c.playhead);
        model.playback().jumpToEdge(c.direction);
        EXPECT_EQ(model.playback().playhead(), c.expected);
    }
}

// The search starts half a frame, about 0.017 s, off the playhead in the direction of the jump.
// Back from 3.01 it starts near 2.993 and finds 2; from 3.02 it starts near 3.003 and finds 3.
TEST_F(EditorPlaybackTest, KeyframeJumpsLookHalfAFrameAway)
{
    struct Case {
        double playhead;
        int direction;
        double expected;
    };
    // Key frames every second of the fake video, at 30 frames per second.
    for (const Case& c : {Case{3.0, 1, 4}, Case{3.0, -1, 2}, Case{3.01, -1, 2}, Case{3.02, -1, 3}, Case{0, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.playhead << " " << c.direction);
        openVideo({});
        model.playback().seek(c.playhead);
        model.playback().jumpToKeyframe(c.direction);
        tasks->settle();
        EXPECT_EQ(model.playback().playhead(), c.expected);
    }
}

// In 100 s the window can start no later than 70. The eighth page forward is lost there rather
// than saved up, so one page back gives 60. A video of 20 s fits the window, which stays at 0.
TEST_F(EditorPlaybackTest, PagingKeepsTheWindowInsideTheVideo)
{
    struct Case {
        double duration;
        std::vector<int> pages;
        double expected;
    };
    // The window is 30 s wide: a page is 10 s.
    const Case cases[] = {
        {100, {1}, 10}, {100, {1, 1, 1, 1, 1, 1, 1, 1}, 70}, {100, {1, 1, 1, 1, 1, 1, 1, 1, -1}, 60},
        {100, {1, -1, -1}, 0}, {20, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " " << c.pages.size());
        open({}, c.duration);
        // The view may still stand where the case before left it, so it is paged back to 0 first.
        while (model.timeline().viewStart() > 0)
            model.timeline().pageView(-1);
        for (const int page : c.pages)
            model.timeline().pageView(page);
        EXPECT_EQ(model.timeline().viewStart(), c.expected);
        EXPECT_EQ(model.playback().playhead(), 0.0);
    }
}

}  // namespace
