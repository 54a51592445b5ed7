/*
 * Drives a VideoExportRun through fake ports whose clock and timers the tests move by hand, so
 * checks every ten seconds and a limit of two minutes take no real waiting. start() makes the run
 * and waits until its export has begun; a test then reports fractions, ends the export and lets
 * awaitEnd() spin the event loop until the finished event fills `ending`. The log, the awake hold
 * and the file shown are checked against that.
 */
#include "editor/video_export_run.h"
#include "editor/fake_video_export_ports.h"
#include "support/qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using CaptionExporter::Failure;

// `run` is declared last and so destroyed first, while the ports and the lists its events write to
// still exist.
struct VideoExportRunTest : testing::Test {
    FakeVideoExportPorts ports;
    VideoExportTiming timing;  // the real 10 s and 120 s, on the fake clock
    std::vector<double> progress;
    QStringList log;
    // The outer optional says whether the run has finished; the inner one holds the failure's
    // sentence, or nullopt for a saved video.
    std::optional<std::optional<QString>> ending;
    std::unique_ptr<VideoExportRun> run;

    void start(const CaptionStyle& style = {})
    {
        run = std::make_unique<VideoExportRun>(
            VideoExportRun::Job{QStringLiteral("/videos/talk.mov"), Captions{}, style,
                                QStringLiteral("/videos/Talk captioned.mp4")},
            ports,
            VideoExportRun::Events{
                .progressed = [this](double fraction) { progress.push_back(fraction); },
                .log = [this](const QString& entry) { log << entry; },
                .finished = [this](const std::optional<QString>& failure) { ending = failure; },
            },
            timing);
        // Without this wait, a test could report or end an export that has not begun.
        ports.awaitStart();
    }
    bool awaitEnd()
    {
        return QTest::qWaitFor([this] { return ending.has_value(); }, 10'000);
    }
};

TEST_F(VideoExportRunTest, ReportsWholePercentsAndShowsTheSavedFile)
{
    start();
    EXPECT_EQ(ports.held, 1);
    EXPECT_EQ(ports.awakeReason, QStringLiteral("Saving a video with captions"));
    EXPECT_EQ(ports.exported(), (QStringList{"/videos/talk.mov", "/videos/Talk captioned.mp4"}));
    // Percents are cut, not rounded: 0.006 is still 0%, as 0.004 was, and is not passed on, while
    // 0.011 is the first of 1%. The 1% and 99% reach the progress event but leave no log line.
    for (const double fraction : {0.004, 0.006, 0.011, 0.1, 0.5, 0.999, 1.0})
        ports.report(fraction);
    ports.end();
    ASSERT_TRUE(awaitEnd());

    EXPECT_EQ(*ending, std::nullopt);
    EXPECT_EQ(progress, (std::vector<double>{0.004, 0.011, 0.1, 0.5, 0.999, 1.0}));
    EXPECT_EQ(log, (QStringList{
                       "Save video started: Talk captioned.mp4, 2 lines, roll false, onVideo",
                       "Save video: 0%",
                       "Save video: 10%",
                       "Save video: 50%",
                       "Save video: 100%",
                       "Save video done: Talk captioned.mp4",
                   }));
    EXPECT_EQ(ports.shown, QStringList{"/videos/Talk captioned.mp4"});
    EXPECT_EQ(ports.held, 0);
}

TEST_F(VideoExportRunTest, AFailureNamesItsSentenceAndThePercentReached)
{
    const struct {
        std::vector<double> reports;
        Failure failure;
        const char* sentence;
        const char* entry;
    } cases[] = {
        {{}, Failure::noPicture(), "The video couldn't be saved: The video file has no picture.",
         "Save video failed at 0%: The video file has no picture."},
        {{0.2, 0.375}, Failure::notWritten(QStringLiteral("disk full")),
         "The video couldn't be saved: The captioned video couldn't be written (disk full).",
         "Save video failed at 37%: The captioned video couldn't be written (disk full)."},
    };
    // The second case ends at 0.375, which is logged as 37%, cut from 37.5; the first ends without
    // a report and so at 0%.
    for (const auto& c : cases) {
        // The cases share one fixture: an ending left from the case before would let awaitEnd()
        // return at once.
        ending.reset();
        log.clear();
        ports.shown.clear();
        start();
        for (const double fraction : c.reports)
            ports.report(fraction);
        ports.end(c.failure);
        ASSERT_TRUE(awaitEnd());
        EXPECT_EQ(*ending, QString::fromUtf8(c.sentence));
        EXPECT_EQ(log.last(), QString::fromUtf8(c.entry));
        EXPECT_TRUE(ports.shown.isEmpty());
        EXPECT_EQ(ports.held, 0);
        // start() builds the new run before the assignment would delete the old one, so the old
        // one goes here and two runs never share the ports.
        run.reset();
    }
}

TEST_F(VideoExportRunTest, StopsAnExportWhosePercentHasNotMovedForTwoMinutes)
{
    start();
    ports.report(0.05);
    // One check is pending at a time, and firing it sets the next.
    ASSERT_EQ(ports.timers.size(), 1u);
    EXPECT_EQ(ports.timers.front().first, 10s);

    // A change of the whole percent starts the two minutes again.
    ports.advance(100s);
    ports.fireTimers();
    ports.report(0.061);
    ports.advance(110s);
    ports.fireTimers();
    ports.report(0.069);  // the same whole percent: no change
    ports.advance(9s);
    ports.fireTimers();
    // The clock stands at 219 s and 6% was first reported at 100 s: 119 s without a change, one
    // short of the limit.
    EXPECT_FALSE(ports.stopRequested());

    ports.advance(1s);
    ports.fireTimers();
    EXPECT_TRUE(ports.stopRequested());
    // The check that stops the export sets no further one.
    EXPECT_TRUE(ports.timers.empty());
    ASSERT_TRUE(awaitEnd());
    // The run ends with the stall's own sentence, naming the last whole percent reached.
    EXPECT_EQ(*ending, QStringLiteral("The video stopped saving at 6%. Try again; keep the app open while it saves."));
    EXPECT_EQ(log.last(), QStringLiteral("Save video failed at 6%: no progress for 2 minutes"));
    EXPECT_EQ(ports.held, 0);
}

TEST_F(VideoExportRunTest, TheWatchdogEndsWithTheExport)
{
    start();
    ports.end();
    ASSERT_TRUE(awaitEnd());
    ports.advance(200s);
    // A check fired 200 s later finds the export over: it asks for no stop and sets no new timer.
    ports.fireTimers();
    EXPECT_FALSE(ports.stopRequested());
    EXPECT_TRUE(ports.timers.empty());
}

TEST_F(VideoExportRunTest, DeletingARunningRunStopsItsExport)
{
    start();
    run.reset();
    EXPECT_TRUE(ports.stopRequested());
    EXPECT_EQ(ports.held, 0);
    // What was still on its way to the run goes nowhere.
    ports.report(0.5);
    ports.fireTimers();
    // Delivers anything still queued, so the empty results below mean it was dropped and not
    // merely late.
    QCoreApplication::processEvents();
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(ending.has_value());
}

// startEntry() needs no run, only a name and a style. A roll left unset is logged as false.
TEST(VideoExportRunStartEntry, NamesLinesRollAndPlacement)
{
    const struct {
        int lines;
        std::optional<bool> roll;
        CaptionStyle::Placement placement;
        const char* entry;
    } cases[] = {
        {2, std::nullopt, CaptionStyle::Placement::onVideo, "Save video started: a.mp4, 2 lines, roll false, onVideo"},
        {2, true, CaptionStyle::Placement::bar, "Save video started: a.mp4, 2 lines, roll true, bar"},
        // Rolling up needs two lines or more.
        {1, true, CaptionStyle::Placement::bar, "Save video started: a.mp4, 1 lines, roll false, bar"},
    };
    for (const auto& c : cases) {
        CaptionStyle style;
        style.lines = c.lines;
        style.roll = c.roll;
        style.placement = c.placement;
        EXPECT_EQ(VideoExportRun::startEntry(QStringLiteral("a.mp4"), style), QString::fromUtf8(c.entry));
    }
}

}  // namespace
