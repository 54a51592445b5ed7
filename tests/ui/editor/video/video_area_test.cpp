/*
 * Runs the editor's video area on a real clip and checks that picture, caption overlay, transport
 * and slider follow the document, the style and the playhead. The fixture opens the clip, puts two
 * captions in, selects the first and seeks to 1 s, where that caption shows. Tests then change one
 * thing, let the screen settle and read the picture's cache: its key begins with the text shown,
 * and its last image is absent when no caption is drawn. Drags are sent as mouse events to the
 * picture and judged by the document, the undo steps and the saved defaults.
 */
#include "editor_screen_fixture.h"

#include "captions/caption_style.h"
#include "ui/editor/video/caption_overlay_picture.h"
#include "ui/editor/panels/look_presets.h"
#include "ui/editor/video/transport_bar.h"
#include "ui/editor/video/video_area.h"
#include "ui/editor/video/video_picture.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/capsule_button.h"

#include <QLabel>
#include <QSlider>

namespace {

using ScreenHarness::settle;
using Position = Captions::Position;

// "Hello from the video area" 0.5–3.5, "and a second caption" 5–7.
Captions twoCaptions()
{
    return document({caption("Hello from the video area", 0.5, 3.5), caption("and a second caption", 5, 7)});
}

// The editor on a real 1280×720 video of 4 s, showing its frame at 1 s.
class VideoAreaTest : public EditorScreenTest {
protected:
    // The order matters: settings and default positions come before the document that takes them
    // up, and the dialog's answer is queued before the opening that asks for it.
    void SetUp() override
    {
        screenDefaults.setValue(QStringLiteral("editorAdvanced"), false);
        // New documents start where an earlier test may have dragged captions.
        Captions::saveDefaultPosition(Position::bottom);
        Captions::saveDefaultHeight(std::nullopt);
        dialogs->choices.push_back(1);  // "Start With No Captions"
        model.opening().open({QStringLiteral(KELVO_TEST_VIDEOS "/stage.mp4")}, true);
        tasks->settle();
        // A failure here ends SetUp and the test body is not run, so no test works on a clip that
        // did not load.
        ASSERT_EQ(model.videoSize(), QSizeF(1280, 720));
        // Replaces the document without captions by the two known ones and keeps the length of the
        // clip.
        open(twoCaptions(), model.duration());
        model.select(0, false);
        showEditor();
        seek(1);
    }

    void seek(double time)
    {
        // The tasks that the seek sets going are finished first, then the screen is settled, so
        // tests read a picture that is up to date.
        model.playback().seek(time);
        tasks->settle();
        settle();
    }

    void setStyle(const std::function<void(CaptionStyle&)>& change)
    {
        // Starts from the current style, so successive calls in one test add up and a value set
        // earlier stays.
        CaptionStyle style = styles.style();
        change(style);
        styles.setStyle(style);
        settle();
    }

    VideoArea& area() const { return *view->videoArea(); }
    VideoPicture& picture() const { return *area().picture(); }
    TransportBar& transport() const { return *area().transport(); }

    // Drags the captions from their middle by `dy` points, in small steps.
    void dragCaptions(int dy)
    {
        // Read afresh for each drag, so a second drag takes hold of the captions where the first
        // one left them.
        const QPoint from = picture().overlayRect().center().toPoint();
        QTest::mousePress(&picture(), Qt::LeftButton, {}, from);
        // For -31 the moves land at -7, -15, -23 and -31. The last one is already the full
        // distance, so the release adds nothing.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&picture(), from + QPoint(0, dy * step / 4));
        QTest::mouseRelease(&picture(), Qt::LeftButton, {}, from + QPoint(0, dy));
        settle();
    }
};

TEST_F(VideoAreaTest, ShowsEveryCaptionLook)
{
    for (const CaptionStyle::Look& look : LookPresets::presets()) {
        SCOPED_TRACE(look.name.toStdString());
        styles.setStyle(LookPresets::applying(styles.style(), look));
        settle();
        // Stops at the first look that draws no overlay, and the trace names it.
        ASSERT_TRUE(picture().cache().last.has_value());
        QString name = look.name.toLower();
        name.replace(u' ', u'-');
        ScreenHarness::saveScreen(area(), QStringLiteral("video-area"), name);
    }
}

TEST_F(VideoAreaTest, ABarStyleAddsTheBarUnderThePictureAndTheCaptionsCoverIt)
{
    setStyle([](CaptionStyle& style) { style.placement = CaptionStyle::Placement::bar; });
    // The bar's height is in pixels of the video, while the layout is in points on screen, hence
    // the factor `scale` in the checks below.
    const double bar = styles.style().barHeight(1280, 720);
    ASSERT_GT(bar, 0);
    const VideoLayout layout = picture().layout();
    EXPECT_NEAR(layout.rect.height(), (720 + bar) * layout.scale, 1e-6);
    EXPECT_EQ(layout.picture.top(), layout.rect.top());
    EXPECT_NEAR(layout.picture.height(), 720 * layout.scale, 1e-6);
    ASSERT_TRUE(picture().cache().last.has_value());
    // The overlay image is made at the video's own size, so its height is the bar without the
    // scale.
    EXPECT_EQ(picture().cache().last->height(), qRound(bar));
    EXPECT_NEAR(picture().overlayRect().bottom(), layout.rect.bottom(), 1e-6);
    ScreenHarness::saveScreen(area(), QStringLiteral("video-area"), QStringLiteral("bar-bottom"));

    model.edits().setPosition(QStringLiteral("Move Captions"), Position::top, std::nullopt);
    settle();
    const VideoLayout top = picture().layout();
    // With the bar on top the picture starts below it, moved down by the scaled height of the bar.
    EXPECT_NEAR(top.picture.top() - top.rect.top(), bar * top.scale, 1e-6);
    EXPECT_NEAR(picture().overlayRect().top(), top.rect.top(), 1e-6);
    ScreenHarness::saveScreen(area(), QStringLiteral("video-area"), QStringLiteral("bar-top"));
}

TEST_F(VideoAreaTest, DraggingCaptionsOnABarMovesThemOnlyBeyondThirtyPoints)
{
    setStyle([](CaptionStyle& style) { style.placement = CaptionStyle::Placement::bar; });
    struct Case {
        int dy;
        Position position;
        QStringList steps;
    };
    // The cases run on one editor and build on each other. At exactly 30 points nothing happens;
    // 31 up goes to the top as the first step, 30 down leaves it there, and 31 down returns to the
    // bottom as the second step.
    const Case cases[] = {
        {-30, Position::bottom, {}},
        {-31, Position::top, {"Move Captions"}},
        {30, Position::top, {"Move Captions"}},
        {31, Position::bottom, {"Move Captions", "Move Captions"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        dragCaptions(c.dy);
        EXPECT_EQ(model.document().captions().position, c.position);
        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_FALSE(picture().cache().dragFrom.has_value());
    }
    // The last drag that counted ended at the bottom, and that is what new documents now start
    // with.
    EXPECT_EQ(Captions::defaultPosition(), Position::bottom);
}

TEST_F(VideoAreaTest, DraggingCaptionsOnTheVideoIsOneStep)
{
    setStyle([](CaptionStyle& style) { style.placement = CaptionStyle::Placement::onVideo; });
    const VideoLayout layout = picture().layout();
    dragCaptions(-int(layout.rect.height() * 0.3));
    EXPECT_EQ(model.document().captions().position, Position::custom);
    ASSERT_TRUE(model.document().captions().height.has_value());
    // The height is the block's centre as a share of the layout's height. It starts at the bottom,
    // below 1, so moving up by 0.3 brings it to about 0.7 at most.
    EXPECT_LT(*model.document().captions().height, 0.75);
    EXPECT_EQ(stepNames(), QStringList{"Move Captions"});
    // The drag is also saved as the default for new documents, position and height alike.
    EXPECT_EQ(Captions::defaultPosition(), Position::custom);
    EXPECT_EQ(Captions::defaultHeight(), model.document().captions().height);

    // Far past the top the block stops where it touches the top.
    dragCaptions(-2000);
    // The block touches the top when its centre is half its own height down: a block of 60 in a
    // layout of 600 would stop at 0.05.
    const double half = picture().overlayRect().height() / 2 / layout.rect.height();
    EXPECT_NEAR(*model.document().captions().height, half, 0.01);
}

TEST_F(VideoAreaTest, WhileDraggingAnEmptyCaptionShowsAsCaptions)
{
    seek(4);  // between the two captions
    // No caption is drawn at this moment, yet the overlay still has a rectangle that the mouse can
    // take hold of.
    EXPECT_FALSE(picture().cache().last.has_value());
    const QPoint from = picture().overlayRect().center().toPoint();
    QTest::mousePress(&picture(), Qt::LeftButton, {}, from);
    // The button stays down while the cache is read, because the placeholder text belongs to a
    // drag in progress.
    QTest::mouseMove(&picture(), from + QPoint(0, -10));
    settle();
    EXPECT_TRUE(picture().cache().key.startsWith(QStringLiteral("Captions|")));
    ScreenHarness::saveScreen(area(), QStringLiteral("video-area"), QStringLiteral("dragging"));
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, from + QPoint(0, -10));
    settle();
    EXPECT_FALSE(picture().cache().dragFrom.has_value());
}

TEST_F(VideoAreaTest, TheOverlayShowsTheTypingAndDrawsOnlyOnAChange)
{
    // An image's cache key changes when the image is replaced or painted on, so an equal key
    // proves that the overlay was not drawn again.
    const qint64 first = picture().cache().last->cacheKey();
    seek(1.2);  // the same text
    EXPECT_EQ(picture().cache().last->cacheKey(), first);

    typeOver(QStringLiteral("Typed right now"));
    EXPECT_TRUE(picture().cache().key.startsWith(QStringLiteral("Typed right now|")));
    EXPECT_NE(picture().cache().last->cacheKey(), first);

    // Typing only spaces does not count as text, so the overlay goes back to the caption's stored
    // words.
    typeOver(QStringLiteral("   "));
    EXPECT_TRUE(picture().cache().key.startsWith(QStringLiteral("Hello from the video area|")));
}

TEST_F(VideoAreaTest, WhileThePlayheadIsInsideTheTypedCaptionItShowsWhole)
{
    // "Hello from the video area" shows word by word: at 1.2 s its fourth
    // word has just appeared.
    BoolSetting(QStringLiteral("linesAtOnce"), true, screenDefaults).setValue(false);
    // At 1.2 and 0.6 the playhead is inside 0.5 to 3.5, where word-by-word display alone would
    // hold back the later words. The bar that ends each expected text makes sure that the whole
    // text is there and not just its beginning. An empty `shown` stands for no overlay at all.
    const struct {
        const char* typed;
        double playhead;
        QString shown;
    } cases[] = {
        {"Hello from the video area tonight", 1.2, QStringLiteral("Hello from the video area tonight|")},
        {"Hello from the video area tonight", 0.6, QStringLiteral("Hello from the video area tonight|")},
        {"Greetings", 1.2, QStringLiteral("Greetings|")},
        {"Hello from the video area tonight", 4, QString()},  // between the captions
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SCOPED_TRACE(c.playhead);
        seek(c.playhead);
        typeOver(QString::fromUtf8(c.typed));
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(picture().cache().last.has_value());
        } else {
            EXPECT_TRUE(picture().cache().key.startsWith(c.shown)) << picture().cache().key.toStdString();
        }
        // Puts the original words back so that the next case does not start from this one's
        // typing.
        typeOver(QStringLiteral("Hello from the video area"));
    }
}

TEST_F(VideoAreaTest, RollUpCountsOnlyForTwoLinesOrMore)
{
    setStyle([](CaptionStyle& style) {
        style.lines = 1;
        style.roll = true;
    });
    EXPECT_TRUE(picture().cache().key.endsWith(QStringLiteral("|no roll")));
    // Changes only the number of lines; `roll` is still on from the call before, which is what the
    // second check relies on.
    setStyle([](CaptionStyle& style) { style.lines = 2; });
    EXPECT_TRUE(picture().cache().key.contains(QStringLiteral("|roll ")));
}

TEST_F(VideoAreaTest, TheTransportInSimpleAndAdvancedMode)
{
    EXPECT_EQ(transport().clock()->text(), QStringLiteral("0:01.0 / 0:04.0"));
    EXPECT_TRUE(transport().playButton()->isVisible());
    EXPECT_TRUE(transport().playCaptionButton()->isVisible());
    for (CapsuleButton* advanced : {transport().playAgainButton(), transport().stopButton(),
                                    transport().backButton(), transport().forwardButton()})
        EXPECT_FALSE(advanced->isVisible());
    EXPECT_FALSE(transport().distances()->isVisible());
    ScreenHarness::saveScreen(area(), QStringLiteral("video-area"), QStringLiteral("simple"));

    BoolSetting(QStringLiteral("editorAdvanced"), false, screenDefaults).setValue(true);
    seek(0.75);
    EXPECT_TRUE(transport().stopButton()->isVisible());
    // At 30 frames a second, 0.75 s is 22.5 frames, so frame 22 is the one on show.
    EXPECT_EQ(transport().clock()->text(), QStringLiteral("0:00.75  ·  frame 22"));
    // Distances from the playhead to the caption's start and end: 0.75 - 0.5 is +250 ms and 0.75 -
    // 3.5 is -2750 ms.
    EXPECT_EQ(transport().distances()->text(), QStringLiteral("+250 ms  -2750 ms"));
    ScreenHarness::saveScreen(area(), QStringLiteral("video-area"), QStringLiteral("advanced"));

    QTest::mouseClick(transport().backButton(), Qt::LeftButton);
    settle();
    EXPECT_NEAR(model.playback().playhead(), 0.75 - 1.0 / 30, 1e-9);
    // Frame steps add up in floating point: six from the start show frame 6,
    // as the picture does.
    seek(0);
    for (int step = 0; step < 6; ++step)
        QTest::mouseClick(transport().forwardButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(transport().clock()->text().endsWith(QStringLiteral("  ·  frame 6")))
        << transport().clock()->text().toStdString();

    // With no caption selected there is none to play and no start or end to measure from.
    model.select(std::nullopt, false);
    settle();
    EXPECT_FALSE(transport().playCaptionButton()->isEnabled());
    EXPECT_FALSE(transport().distances()->isVisible());
}

TEST_F(VideoAreaTest, TheSliderSeeksOnlyWhenTheUserMovesIt)
{
    QSlider& slider = *area().slider();
    EXPECT_EQ(slider.maximum(), VideoArea::sliderSteps(model.duration()));
    // One slider step is a millisecond, so the playhead at 1 s stands at 1000.
    EXPECT_EQ(slider.value(), 1000);
    // Triggers the slider's action as a key or click on its track would. Setting the value in code
    // is what the playhead itself does and must not lead to a seek.
    slider.triggerAction(QAbstractSlider::SliderPageStepAdd);
    settle();
    EXPECT_NEAR(model.playback().playhead(), (1000 + slider.pageStep()) / 1000.0, 1e-9);
    // A video without length still gets a range of 10 steps, so the slider is never left with an
    // empty one.
    EXPECT_EQ(VideoArea::sliderSteps(0), 10);
}

}  // namespace
