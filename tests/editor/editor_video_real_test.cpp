#include "editor_fixture.h"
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
        model.seek(c.playhead);
        tasks->timers.clear();
        model.jumpToKeyframe(c.direction);
        tasks->runWork();
        EXPECT_NEAR(model.playhead(), c.expected, 1e-6);
        tasks->timers.clear();
        tasks->work.clear();
    }
}

TEST_F(EditorVideoRealTest, ThumbnailsFitTheTimelineSlot)
{
    for (const double time : {0.0, 3.0, 9.9}) {
        model.thumbnail(QString::number(time), time);
        tasks->settle();
        const QImage picture = model.thumbs().value(QString::number(time));
        ASSERT_FALSE(picture.isNull()) << time;
        EXPECT_EQ(picture.size(), QSize(144, 108)) << time;
    }
}

TEST_F(EditorVideoRealTest, ASeekShowsThePictureAtTheTime)
{
    model.seek(3.5);
    tasks->settle();
    EXPECT_EQ(model.frame().size(), QSize(320, 240));
}

}  // namespace
