#include "editor_fixture.h"
#include "media/video_track.h"
#include "support/manual_tasks.h"

namespace {

const QString clip = QStringLiteral(KELVO_PLAYBACK_VIDEOS "/keyframes.mp4");

// The real video reads on a generated clip with key frames every 2 s; slow
// steps run when the test settles them.
struct RealVideoPorts {
    ManualTasks* tasks = nullptr;

    EditorModel::Ports ports()
    {
        auto manual = std::make_unique<ManualTasks>();
        tasks = manual.get();
        return {.tasks = std::move(manual)};
    }
};

class EditorVideoRealTest : protected RealVideoPorts, public EditorTest {
protected:
    using RealVideoPorts::tasks;

    EditorVideoRealTest() : EditorTest(ports())
    {
        open({}, 10);
        model.setVideoURL(clip);
    }
};

TEST_F(EditorVideoRealTest, KeyframeJumpsLandOnTheNeighbouringKeyFrames)
{
    struct Case {
        double playhead;
        int direction;
        double expected;
    };
    const Case cases[] = {
        {3.0, 1, 4.0}, {3.0, -1, 2.0}, {4.0, -1, 2.0}, {4.0, 1, 6.0}, {4.02, -1, 4.0}, {9.0, 1, 9.0}, {0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playhead << " " << c.direction);
        model.playback().seek(c.playhead);
        tasks->timers.clear();
        model.playback().jumpToKeyframe(c.direction);
        tasks->runWork();
        EXPECT_NEAR(model.playback().playhead(), c.expected, 1e-6);
        tasks->timers.clear();
        tasks->work.clear();
    }
}

TEST_F(EditorVideoRealTest, ThumbnailsFitTheTimelineSlot)
{
    for (const long long tenths : {0, 30, 99}) {
        model.thumbnails().thumbnail(0.1, tenths);
        tasks->settle();
        const QImage picture = model.thumbnails().thumbnail(0.1, tenths);
        ASSERT_FALSE(picture.isNull()) << tenths;
        EXPECT_EQ(picture.size(), QSize(144, 108)) << tenths;
    }
}

TEST_F(EditorVideoRealTest, ASeekShowsThePictureAtTheTime)
{
    model.playback().seek(3.5);
    tasks->settle();
    EXPECT_EQ(model.playback().frame().size(), QSize(320, 240));
}

// A still picture comes at the size the screen shows it, never larger than
// the video, and is made again when that size changes while it is shown.
TEST_F(EditorVideoRealTest, StillPicturesComeAtTheSizeTheyAreShownAt)
{
    model.playback().setShownFrameSize({160, 120});
    model.playback().seek(3.5);
    tasks->settle();
    EXPECT_EQ(model.playback().frame().size(), QSize(160, 120)) << "after a seek";
    const struct {
        QSize shown;
        QSize made;
    } cases[] = {{{200, 150}, {200, 150}}, {{640, 480}, {320, 240}}, {{100, 75}, {100, 75}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown.width() << "x" << c.shown.height());
        model.playback().setShownFrameSize(c.shown);
        tasks->settle();
        EXPECT_EQ(model.playback().frame().size(), c.made);
    }
}

// The number a numbered video's picture carries: one bit per block of
// twelve across the picture, white for a 1, least bit first.
int pictureNumber(const QImage& picture)
{
    constexpr int bits = 12;
    const double block = double(picture.width()) / bits;
    int number = 0;
    for (int bit = 0; bit < bits; ++bit) {
        if (qGray(picture.pixel(int((bit + 0.5) * block), picture.height() / 2)) > 128)
            number |= 1 << bit;
    }
    return number;
}

// The presentation time of every picture of a video, read from its start.
std::vector<double> pictureTimes(const QString& path)
{
    VideoTrack track = VideoTrack::open(path);
    std::vector<double> times;
    for (VideoTrack::Read read = track.read(); read.status == VideoTrack::Read::Status::picture; read = track.read())
        times.push_back(read.time);
    return times;
}

class EditorStillFrameTest : protected RealVideoPorts, public EditorTest {
protected:
    using RealVideoPorts::tasks;

    EditorStillFrameTest() : EditorTest(ports()) {}

    // The number of the picture shown once a seek to the time has settled.
    int numberShownAt(const double time)
    {
        model.playback().seek(time);
        tasks->settle();
        return pictureNumber(model.playback().frame());
    }
};

// After every seek, wherever it lands between key frames, the picture shown
// is the one on screen at the playhead (as FFmpeg's select=eq(n,N) numbers
// them): the quick picture from within a tenth of a second is not enough.
// Pictures come at the video's size, or smaller as a screen shows them.
TEST_F(EditorStillFrameTest, ShowsThePictureOnScreenAtThePlayhead)
{
    struct Video {
        const char* name;
        double rate;  // nominal: frame steps go 1 / rate
        int keyInterval;
    };
    const Video videos[] = {
        {"numbered-23.976.mp4", 24000.0 / 1001, 24}, {"numbered-25.mp4", 25, 25}, {"numbered-25-no-b.mp4", 25, 25},
        {"numbered-29.97.mp4", 30000.0 / 1001, 30},  {"numbered-30.mp4", 30, 30}, {"numbered-60.mp4", 60, 60},
    };
    for (const QSize shown : {QSize(), QSize(96, 16)}) {
        for (const Video& v : videos) {
            SCOPED_TRACE(testing::Message() << v.name << " shown at " << shown.width() << "x" << shown.height());
            const QString path = QStringLiteral(KELVO_PLAYBACK_VIDEOS "/") + QString::fromUtf8(v.name);
            const std::vector<double> times = pictureTimes(path);
            ASSERT_GE(times.size(), std::size_t(5 * v.rate));
            const int last = int(times.size()) - 1;
            open({}, times.back() + 1 / v.rate);
            model.setVideoURL(path);
            model.playback().setShownFrameSize(shown);

            const int k = v.keyInterval;
            for (const int n : {0, 1, 2, k - 1, k, k + 1, 25, 26, 61, 2 * k + k / 2, 4 * k + 3, last}) {
                SCOPED_TRACE(n);
                const double interval = n < last ? times[std::size_t(n) + 1] - times[std::size_t(n)] : 1 / v.rate;
                EXPECT_EQ(numberShownAt(times[std::size_t(n)]), n) << "at its time";
                EXPECT_EQ(numberShownAt(times[std::size_t(n)] + 0.6 * interval), n) << "inside its interval";
            }
            // Frame steps from a picture between key frames, forward and back.
            ASSERT_EQ(numberShownAt(times[std::size_t(k + 4)]), k + 4);
            for (const int expected : {k + 5, k + 6, k + 7}) {
                EXPECT_EQ(numberShownAt(model.playback().playhead() + 1 / v.rate), expected);
            }
            EXPECT_EQ(numberShownAt(model.playback().playhead() - 1 / v.rate), k + 6);
            EXPECT_EQ(numberShownAt(model.duration()), last) << "at the end";
        }
    }
}

TEST_F(EditorStillFrameTest, ShowsThePictureOnScreenAtThePlayheadOfAVariableFrameRate)
{
    const QString path = QStringLiteral(KELVO_PLAYBACK_VIDEOS "/numbered-variable.mp4");
    const std::vector<double> times = pictureTimes(path);
    ASSERT_GE(times.size(), 150u);
    open({}, times.back() + 0.05);
    model.setVideoURL(path);
    // Pictures of three lengths in turn: at each one's time, just before the
    // next one, and half-way through.
    for (const int n : {1, 2, 3, 31, 32, 33, 64, 100, 149}) {
        SCOPED_TRACE(n);
        const double next = times[std::size_t(n) + 1];
        EXPECT_EQ(numberShownAt(times[std::size_t(n)]), n);
        EXPECT_EQ(numberShownAt((times[std::size_t(n)] + next) / 2), n);
        EXPECT_EQ(numberShownAt(next - 0.002), n);
    }
}

}  // namespace
