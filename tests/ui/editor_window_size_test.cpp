// The editor screen in the application's window at its own size and larger:
// what the user needs stays whole however the window's height is shared.

#include "main_window_fixture.h"

#include "editor/standard_editor_ports.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/editor_top_bar.h"
#include "ui/editor/list/find_bar.h"
#include "ui/editor/timeline/timeline_lanes.h"
#include "ui/editor/timing/word_timing_bar.h"
#include "ui/kit/segmented_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// The signed-in window in edit mode, switched to Advanced mode, over a
// generated 10 s video opened with twelve short captions, as a user opens
// them.
class EditorWindowSize : public MainWindowTest {
protected:
    EditorWindowSize() : MainWindowTest(true, QStringLiteral("token"), false, standardEditorPorts()) {}

    void SetUp() override
    {
        const QString srt = folder.filePath(QStringLiteral("size.srt"));
        QFile file(srt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 12; ++i) {
            const int start = 500 + i * 750;
            file.write(QStringLiteral("%1\n00:00:%2,%3 --> 00:00:%4,%5\nword%1 and the rest\n\n")
                           .arg(i + 1)
                           .arg(start / 1000, 2, 10, QLatin1Char('0'))
                           .arg(start % 1000, 3, 10, QLatin1Char('0'))
                           .arg((start + 600) / 1000, 2, 10, QLatin1Char('0'))
                           .arg((start + 600) % 1000, 3, 10, QLatin1Char('0'))
                           .toUtf8());
        }
        file.close();
        model->setMode(AppMode::edit);
        editor->opening().open({QStringLiteral(KELVO_TEST_VIDEOS "/keyframes.mp4"), srt}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasVideo() && !editor->loading(); }, 20'000));
        ASSERT_EQ(editor->document().lines().size(), 12);
        settle();
        SegmentedControl* mode = screen().topBar()->modeSwitch();
        QTest::mouseClick(mode, Qt::LeftButton, {}, mode->segmentRect(1).center());
        settle();
        ASSERT_TRUE(screen().advanced());
    }

    // Clicks into a field, as the user does before typing in it.
    void typeInto(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
        settle();
    }

    EditorView& screen() const { return *view->editorView(); }
    TimelineLanes* lanes() const { return screen().findChild<TimelineLanes*>(); }

    // The part of `widget` the window shows: its rectangle cut by every
    // widget it sits in, in window coordinates.
    QRect shownPart(const QWidget* widget) const
    {
        QRect shown(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        for (const QWidget* outer = widget->parentWidget(); outer && outer != window.get();
             outer = outer->parentWidget())
            shown &= QRect(outer->mapTo(window.get(), QPoint(0, 0)), outer->size());
        return shown & window->rect();
    }

    // The whole timeline (ruler, pictures, signing lane, caption lane with
    // its words) and the word row are shown, and the list keeps a row and a
    // half at the least.
    void expectWholeTiming(const char* state) const
    {
        SCOPED_TRACE(state);
        const TimelineLanes* timeline = lanes();
        ASSERT_TRUE(timeline->isVisible());
        EXPECT_EQ(timeline->geometry().height(), TimelineLanes::height);
        EXPECT_EQ(shownPart(timeline).size(), timeline->size());
        const WordTimingBar* words = screen().findChild<WordTimingBar*>();
        EXPECT_GE(words->height(), words->minimumSizeHint().height());
        EXPECT_EQ(shownPart(words).size(), words->size());
        const QListView* list = screen().captionList()->view();
        EXPECT_GE(list->viewport()->height(), 3 * screen().captionList()->rowRect(0).height() / 2);
        EXPECT_EQ(shownPart(list->viewport()).size(), list->viewport()->size());
    }

    // Drags the selected caption's block a little later through the window,
    // as the pointer does: the press lands on whatever the window shows there.
    void dragSelectedBlock()
    {
        TimelineLanes* timeline = lanes();
        const QPointF middle = timeline->blockRect(*editor->selectedLine()).center();
        const QPoint from = timeline->mapTo(window.get(), middle.toPoint());
        ASSERT_EQ(window->childAt(from), timeline);
        QWindow* handle = window->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(handle, from + QPoint(step * 5, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(20, 0));
        settle();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
};

TEST_F(EditorWindowSize, KeepsTheWholeTimelineAtEverySize)
{
    const QSize sizes[] = {{1180, 800}, {1600, 1000}};
    for (const QSize size : sizes) {
        const QString named = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        window->resize(size);
        settle();
        ASSERT_EQ(window->size(), size);
        expectWholeTiming("plain");
        saveScreen(*window, QStringLiteral("editor-window"), named + QStringLiteral("-plain"));

        key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(screen().findBar()->isVisible());
        expectWholeTiming("find bar");
        saveScreen(*window, QStringLiteral("editor-window"), named + QStringLiteral("-find"));

        typeInto(screen().findBar()->findField(), QStringLiteral("rest"));
        typeInto(screen().findBar()->replaceField(), QStringLiteral("others"));
        key(Qt::Key_Return);
        ASSERT_TRUE(screen().statusLine()->isVisible());
        expectWholeTiming("find bar and status line");
        saveScreen(*window, QStringLiteral("editor-window"), named + QStringLiteral("-find-status"));

        const int steps = window->undoStack().count();
        editor->select(3, false);
        settle();
        dragSelectedBlock();
        ASSERT_EQ(window->undoStack().count(), steps + 1);
        EXPECT_EQ(window->undoStack().text(steps), QStringLiteral("Move Caption"));

        screen().setShowFind(false);
        editor->setMessage(QString());
        settle();
    }
}

// The list gives up its height to the find bar; the selected row the user
// saw stays in sight.
TEST_F(EditorWindowSize, TheSelectedRowStaysInSightAsTheListShrinks)
{
    const QListView* list = screen().captionList()->view();
    const auto selectedRowShown = [&] {
        return list->viewport()->rect().contains(screen().captionList()->rowRect(*editor->selection()));
    };
    editor->select(3, false);
    settle();
    ASSERT_TRUE(selectedRowShown());
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(screen().findBar()->isVisible());
    EXPECT_TRUE(selectedRowShown()) << "find bar";
    saveScreen(*window, QStringLiteral("editor-window"), QStringLiteral("selection-in-sight"));
}

// The message promises Ctrl+Z; with the keyboard still in the Replace field
// it undoes the replacement, and Ctrl+Shift+Z does it again.
TEST_F(EditorWindowSize, CtrlZInTheReplaceFieldUndoesTheReplacement)
{
    key(Qt::Key_F, Qt::ControlModifier);
    FindBar* find = screen().findBar();
    typeInto(find->findField(), QStringLiteral("rest"));
    typeInto(find->replaceField(), QStringLiteral("others"));
    key(Qt::Key_Return);
    ASSERT_EQ(editor->message(), QStringLiteral("Replaced 12 times. Undo with Ctrl+Z."));
    ASSERT_EQ(screen().focus(), EditorView::Field::replace);
    const QString replaced = editor->document().lines()[0].text;

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->document().lines()[0].text, QStringLiteral("word1 and the rest"));
    EXPECT_EQ(find->replaceField()->text(), QStringLiteral("others"));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->document().lines()[0].text, replaced);

    // Typing of its own is the field's to undo first.
    QTest::keyClicks(find->replaceField(), QStringLiteral("s"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(find->replaceField()->text(), QStringLiteral("others"));
    EXPECT_EQ(editor->document().lines()[0].text, replaced);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->document().lines()[0].text, QStringLiteral("word1 and the rest"));
}

// The window in edit mode with nothing open, reading files for real.
class EmptyEditorWindow : public MainWindowTest {
protected:
    EmptyEditorWindow() : MainWindowTest(true, QStringLiteral("token"), false, standardEditorPorts()) {}
};

// A file that is no video, dropped on the empty editor: the error under
// the start card wraps and shows whole.
TEST_F(EmptyEditorWindow, ShowsAReadErrorWhole)
{
    model->setMode(AppMode::edit);
    settle();
    const QString broken = folder.filePath(QStringLiteral("broken.mp4"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString captions = folder.filePath(QStringLiteral("broken.srt"));
    QFile captionFile(captions);
    ASSERT_TRUE(captionFile.open(QIODevice::WriteOnly));
    captionFile.write("1\n00:00:01,000 --> 00:00:02,000\nhello\n");
    captionFile.close();
    EditorView& screen = *view->editorView();
    ASSERT_EQ(screen.currentFace(), screen.emptyFace());
    ASSERT_TRUE(ScreenHarness::dropFiles(screen.emptyFace(), {broken, captions}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->loading() && !editor->message().isEmpty(); }, 20'000));
    settle();
    QLabel* message = screen.emptyMessage();
    ASSERT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("The video can't be read"))) << message->text().toStdString();
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_LE(message->width(), 560);
    saveScreen(*window, QStringLiteral("editor-window"), QStringLiteral("read-error"));
}

}  // namespace
