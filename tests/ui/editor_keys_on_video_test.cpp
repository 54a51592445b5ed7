#include "main_window_fixture.h"

#include "editor/standard_editor_ports.h"
#include "ui/editor/caption_box/caption_box.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/list/find_bar.h"
#include "ui/editor/video/video_area.h"
#include "ui/editor/video/video_picture.h"

#include <QLineEdit>
#include <QListView>

namespace {

using ScreenHarness::settle;

// The signed-in window in edit mode over a generated 10 s video of 30 fps,
// opened with three captions as a user opens them: "one two" 1–3,
// "three four" 5–7, "five six" 8–9.5.
class EditorKeysOnVideo : public MainWindowTest {
protected:
    EditorKeysOnVideo() : MainWindowTest(true, QStringLiteral("token"), false, standardEditorPorts()) {}

    void SetUp() override
    {
        const QString srt = folder.filePath(QStringLiteral("keys.srt"));
        QFile file(srt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:03,000\none two\n\n"
                   "2\n00:00:05,000 --> 00:00:07,000\nthree four\n\n"
                   "3\n00:00:08,000 --> 00:00:09,500\nfive six\n");
        file.close();
        model->setMode(AppMode::edit);
        editor->opening().open({QStringLiteral(KELVO_TEST_VIDEOS "/keyframes.mp4"), srt}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasVideo() && !editor->loading(); }, 20'000));
        ASSERT_EQ(editor->document().lines().size(), 3);
        settle();
    }

    EditorView& screen() const { return *view->editorView(); }

    // Words timed one by one, lines not at once: the selected caption can
    // be tapped along.
    void allowTapAlong()
    {
        UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false);
        Captions timed = editor->document().captions();
        timed.wordTimed = true;
        editor->document().setCaptions(timed);
        settle();
    }

    void TearDown() override { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }

    void clickRow(int row)
    {
        QListView* list = screen().captionList()->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, screen().captionList()->rowRect(row).center());
        settle();
    }
};

// With the caption list holding the keyboard no field is focused: the move
// keys run once, not once as a shortcut and again as the list's own key.
TEST_F(EditorKeysOnVideo, TheCaptionListFocusedMovesOneCaptionPerKey)
{
    clickRow(0);
    ASSERT_EQ(editor->selection(), 0);
    ASSERT_EQ(screen().focus(), std::nullopt);
    key(Qt::Key_Down);
    EXPECT_EQ(editor->selection(), 1);
    key(Qt::Key_X);
    EXPECT_EQ(editor->selection(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(editor->selection(), 1);
    key(Qt::Key_Z);
    EXPECT_EQ(editor->selection(), 0);
}

// In a time field and in the replace field the plain keys type.
TEST_F(EditorKeysOnVideo, PlainKeysTypeIntoTheTimeAndReplaceFields)
{
    editor->select(1, true);
    settle();
    QLineEdit* start = screen().captionBox()->field(CaptionBox::TimeField::start);
    QTest::mouseClick(start, Qt::LeftButton);
    settle();
    ASSERT_EQ(screen().focus(), EditorView::Field::start);
    const double playhead = editor->playback().playhead();
    key(Qt::Key_End);
    key(Qt::Key_Left);
    key(Qt::Key_X);
    key(Qt::Key_Down);
    EXPECT_EQ(editor->selection(), 1);
    EXPECT_DOUBLE_EQ(editor->playback().playhead(), playhead);
    EXPECT_TRUE(start->text().contains(u'x')) << start->text().toStdString();

    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(screen().focus(), EditorView::Field::find);
    QTest::mouseClick(screen().findBar()->replaceField(), Qt::LeftButton);
    settle();
    ASSERT_EQ(screen().focus(), EditorView::Field::replace);
    QTest::keyClicks(screen().findBar()->replaceField(), QStringLiteral("a b"));
    settle();
    EXPECT_EQ(screen().findBar()->replaceField()->text(), QStringLiteral("a b"));
    EXPECT_FALSE(editor->playback().playing());
    EXPECT_EQ(editor->selection(), 1);
}

// A real tap-along on the playing video: each Space times one word and the
// video plays on; Ctrl+P stops it.
TEST_F(EditorKeysOnVideo, SpaceTapsOneWordPerPressWhileTheVideoPlays)
{
    allowTapAlong();
    editor->select(1, true);
    screen().setFocus();
    settle();
    editor->wordTiming().startTapAlong();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->playback().playing(); }, 10'000));
    ASSERT_TRUE(editor->tapAlong());
    const int next = editor->tapAlong()->next;
    settle();
    key(Qt::Key_Space);
    ASSERT_TRUE(editor->tapAlong());
    EXPECT_EQ(editor->tapAlong()->next, next + 1);
    EXPECT_TRUE(editor->playback().playing());
    key(Qt::Key_Right);
    EXPECT_TRUE(editor->playback().playing());
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(editor->playback().playing());
    EXPECT_FALSE(editor->tapAlong());
}

// A tap-along started with a button while the caption box still has the
// keyboard (the buttons take no focus): Space times a word, it does not
// type into the caption.
TEST_F(EditorKeysOnVideo, SpaceTapsAlsoWhileTheCaptionBoxHasTheKeyboard)
{
    allowTapAlong();
    editor->select(1, true);
    settle();
    CaptionTextEdit* box = screen().captionBox()->textBox();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    ASSERT_EQ(screen().focus(), EditorView::Field::text);
    editor->wordTiming().startTapAlong();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->playback().playing(); }, 10'000));
    settle();
    const int next = editor->tapAlong()->next;
    key(Qt::Key_Space);
    ASSERT_TRUE(editor->tapAlong());
    EXPECT_EQ(editor->tapAlong()->next, next + 1);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("three four"));
}

// Space and B play and pause the real video once per press, also with the
// caption list holding the keyboard.
TEST_F(EditorKeysOnVideo, SpacePlaysAndPausesOncePerPress)
{
    clickRow(0);
    key(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->playback().playing(); }, 10'000));
    key(Qt::Key_B);
    EXPECT_FALSE(editor->playback().playing());
    key(Qt::Key_H);
    EXPECT_FALSE(editor->playback().playing());
}

// R plays the selected caption again as the caption's own play: the
// play-caption button shows pause while it plays, and it stops at the end.
TEST_F(EditorKeysOnVideo, RPlaysTheCaptionAgainAsItsOwnPlay)
{
    clickRow(2);
    key(Qt::Key_R);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->playback().playing(); }, 10'000));
    EXPECT_TRUE(editor->playback().playingCaption());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->playback().playing(); }, 10'000));
    EXPECT_NEAR(editor->playback().playhead(), 9.5, 0.1);
}

// Dragging the captions on the window's video: on a bar beyond 30 points
// they go to the top; on the video near the middle they snap to it, one
// undo step per drag.
TEST_F(EditorKeysOnVideo, DraggingTheCaptionsOnTheWindowsVideo)
{
    editor->playback().seek(6);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->playback().frame().isNull(); }, 10'000));
    VideoPicture& picture = *screen().videoArea()->picture();
    QUndoStack& stack = window->undoStack();
    const auto drag = [&](int dy) {
        const QPoint from = picture.overlayRect().center().toPoint();
        QTest::mousePress(&picture, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(&picture, from + QPoint(0, dy * step / 5));
        QTest::mouseRelease(&picture, Qt::LeftButton, {}, from + QPoint(0, dy));
        settle();
    };

    CaptionStyle style = styles.style();
    style.placement = CaptionStyle::Placement::bar;
    styles.setStyle(style);
    settle();
    drag(-31);
    EXPECT_EQ(editor->document().captions().position, Captions::Position::top);
    EXPECT_EQ(stack.count(), 1);

    style.placement = CaptionStyle::Placement::onVideo;
    styles.setStyle(style);
    editor->edits().setPosition(QStringLiteral("Move Captions"), Captions::Position::bottom, std::nullopt);
    settle();
    const VideoLayout layout = picture.layout();
    const int count = stack.count();
    const double centre = picture.overlayRect().center().y();
    const double toMiddle = layout.rect.center().y() - centre;
    drag(int(toMiddle) + 3);
    ASSERT_TRUE(editor->document().captions().height);
    EXPECT_EQ(*editor->document().captions().height, 0.5);
    EXPECT_EQ(stack.count(), count + 1);
    EXPECT_EQ(stack.text(stack.count() - 1), QStringLiteral("Move Captions"));
    EXPECT_NEAR(picture.overlayRect().center().y(), layout.rect.center().y(), 1);
}

}  // namespace

namespace {

// The command keys answer in every field of the screen, the one-line fields
// included, whose own editing keys must not swallow them.
TEST_F(EditorKeysOnVideo, CommandKeysAnswerInEveryField)
{
    struct Case {
        const char* name;
        Qt::Key key;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Ctrl+E zooms to the caption", Qt::Key_E, [&] { EXPECT_LT(editor->timeline().span(), 30); }},
        {"Ctrl+1 goes to the start", Qt::Key_1, [&] { EXPECT_DOUBLE_EQ(editor->playback().playhead(), 5); }},
        {"Ctrl+2 goes to the last frame", Qt::Key_2, [&] { EXPECT_NEAR(editor->playback().playhead(), 7 - 1.0 / 30, 1e-6); }},
        {"Ctrl+D splits", Qt::Key_D, [&] { EXPECT_EQ(editor->document().lines().size(), 4); }},
    };
    const std::function<QWidget*()> fields[] = {
        [&] { return screen().captionBox()->field(CaptionBox::TimeField::start); },
        [&] { return screen().findBar()->findField(); },
        [&] { return screen().captionBox()->textBox(); },
    };
    for (const auto& field : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(field()->metaObject()->className());
            window->undoStack().clear();
            editor->document().setCaptions(editor->document().captions());
            editor->select(1, false);
            editor->playback().seek(6);
            editor->timeline().setViewStart(0);
            editor->timeline().setSpan(30);
            screen().setShowFind(true);
            settle();
            field()->setFocus(Qt::MouseFocusReason);
            settle();
            ASSERT_TRUE(screen().focus().has_value());
            key(c.key, Qt::ControlModifier);
            c.check();
            if (editor->document().lines().size() == 4)
                window->undoStack().undo();
            settle();
        }
    }
}

}  // namespace
