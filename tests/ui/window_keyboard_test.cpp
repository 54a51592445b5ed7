// The window by keyboard alone: a card over a screen holds the keys, Tab
// reaches the controls of each screen in reading order, and the window fits
// a small screen.

#include "main_window_fixture.h"

#include "editor/standard_editor_ports.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/editor_top_bar.h"
#include "ui/editor/timing/caption_actions.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/main/card_cover.h"
#include "ui/main/window_minimum.h"
#include "ui/settings/settings_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QWindow>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// What a control is called on screen: its accessible name, its text, its
// segments, or its placeholder.
QString controlName(const QWidget* control)
{
    if (!control)
        return QStringLiteral("(none)");
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return button->text();
    if (const auto* segments = qobject_cast<const SegmentedControl*>(control))
        return segments->segments().join(u'/');
    if (const auto* field = qobject_cast<const QLineEdit*>(control); field && !field->placeholderText().isEmpty())
        return field->placeholderText();
    if (!control->objectName().isEmpty())
        return control->objectName();
    return QString::fromLatin1(control->metaObject()->className());
}

// The control looks other with the keyboard than without it: a stop that
// does not is one the user cannot see, where keys seem to do nothing.
bool showsFocus(QWidget* control)
{
    if (!control)
        return false;
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    ScreenHarness::settle();
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    ScreenHarness::settle();
    return focused != unfocused;
}

// The signed-in window, its editor reading the generated videos.
class WindowKeyboard : public MainWindowTest {
public:
    explicit WindowKeyboard(bool realUpdates = false)
        : MainWindowTest(true, QStringLiteral("token"), realUpdates, standardEditorPorts())
    {
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }

    // The names of the controls Tab (or Shift+Tab) stops at, once round,
    // from the control after the focus; each must show it has the keyboard.
    QStringList tabRound(Qt::Key tab = Qt::Key_Tab)
    {
        QStringList names;
        QWidget* first = nullptr;
        for (int step = 0; step < 120; ++step) {
            key(tab);
            QWidget* now = QApplication::focusWidget();
            if (now == first)
                break;
            if (!first)
                first = now;
            EXPECT_TRUE(showsFocus(now)) << "a stop with no sign of the focus at " << controlName(now).toStdString()
                                         << " after " << names.join(QStringLiteral(" | ")).toStdString();
            names << controlName(now);
        }
        return names;
    }

    // `expected` stand in `round` in this order, whatever lies between; the
    // round is read from the first of them on.
    static void expectInOrder(QStringList round, const QStringList& expected)
    {
        if (const qsizetype start = round.indexOf(expected.value(0)); start > 0)
            round = round.mid(start) + round.mid(0, start);
        qsizetype at = 0;
        for (const QString& name : expected) {
            const qsizetype found = round.indexOf(name, at);
            EXPECT_GE(found, 0) << name.toStdString() << " not after the one before in: "
                                << round.join(QStringLiteral(" | ")).toStdString();
            if (found >= 0)
                at = found + 1;
        }
    }

    void openTranscriptionVideo()
    {
        const QString path = QStringLiteral("/videos/signing.mp4");
        media->videos[path];
        model->setMode(AppMode::transcribe);
        model->openVideo(path);
        tasks->settle();
        settle();
    }

    void finishTranscriptionRun()
    {
        openTranscriptionVideo();
        model->setRun(RunState::running);
        model->receiveText(QStringLiteral("Hello there. How are you?"), QStringLiteral("Hello there. How are you?"));
        model->setRun(RunState::finished);
        settle();
    }

    void openCaptions()
    {
        const QString srt = folder.filePath(QStringLiteral("keys.srt"));
        QFile file(srt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 6; ++i)
            file.write(QStringLiteral("%1\n00:00:0%1,000 --> 00:00:0%1,800\nword%1 and more\n\n").arg(i + 1).toUtf8());
        file.close();
        model->setMode(AppMode::edit);
        editor->opening().open({QStringLiteral(KELVO_TEST_VIDEOS "/keyframes.mp4"), srt}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasVideo() && !editor->loading(); }, 20'000));
        editor->select(0, false);
        window->setFocus();
        settle();
    }

    EditorView& editorScreen() const { return *view->editorView(); }
};

struct CoveredScreen {
    const char* name;
    void (WindowKeyboard::*open)();
};

// With the welcome card up, the keys of the screen beneath do nothing (the
// editor's x and W, the transcription screen's Return and Space); Return is
// the card's and closes it; then the screen has its keys again.
TEST_F(WindowKeyboard, TheWelcomeCardOverEachScreenHoldsTheKeys)
{
    const CoveredScreen screens[] = {
        {"start screen", nullptr},
        {"transcription screen with a video", &WindowKeyboard::openTranscriptionVideo},
        {"editor with captions", &WindowKeyboard::openCaptions},
    };
    for (const CoveredScreen& screen : screens) {
        SCOPED_TRACE(screen.name);
        if (screen.open)
            (this->*screen.open)();
        const std::optional<int> selection = editor->selection();
        const AppMode mode = model->mode();
        trigger(QStringLiteral("Welcome to Kelvo"));
        ASSERT_TRUE(view->welcomeLayer()->isVisible());
        EXPECT_TRUE(view->welcomeLayer()->isAncestorOf(QApplication::focusWidget()));
        saveScreen(*window, QStringLiteral("keyboard"), QStringLiteral("welcome-over-") + QString::number(int(mode)));

        for (const Qt::Key pressed : {Qt::Key_X, Qt::Key_X, Qt::Key_W, Qt::Key_Down, Qt::Key_G})
            key(pressed);
        EXPECT_EQ(editor->selection(), selection);
        EXPECT_FALSE(editor->playback().playing());
        EXPECT_EQ(model->run(), RunState::idle);
        EXPECT_TRUE(view->welcomeLayer()->isVisible());

        key(Qt::Key_Return);
        EXPECT_FALSE(view->welcomeLayer()->isVisible()) << "Return left the card up";
        EXPECT_EQ(model->run(), RunState::idle) << "Return reached the screen beneath";
        EXPECT_EQ(editor->selection(), selection);
        EXPECT_EQ(model->mode(), mode);
        EXPECT_TRUE(view->currentScreen()->isEnabled());
    }
    // Uncovered, the editor's keys work again.
    key(Qt::Key_X);
    EXPECT_EQ(editor->selection(), std::optional<int>(1));
}

// The cards cover the window one above the other: only the top one takes
// the keys, and each card's own keys are its own again once the one above
// has gone.
TEST_F(WindowKeyboard, OnlyTheTopCardIsUsable)
{
    CardCover* cover = view->findChild<CardCover*>();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->topCard(), nullptr);
    trigger(QStringLiteral("Welcome to Kelvo"));
    EXPECT_EQ(cover->topCard(), view->welcomeLayer());
    EXPECT_FALSE(view->startScreenButton()->isEnabled());
    EXPECT_FALSE(view->accountGateLayer()->isEnabled());
    EXPECT_TRUE(view->welcomeLayer()->isEnabled());
    EXPECT_TRUE(view->updatePromptLayer()->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_EQ(cover->topCard(), nullptr) << "Escape closes the welcome card";
    EXPECT_TRUE(view->startScreenButton()->isEnabled());
    EXPECT_TRUE(view->accountGateLayer()->isEnabled());
}

struct TabCase {
    const char* name;
    void (WindowKeyboard::*open)();
    QStringList controls;
};

// Tab goes round every control of the screen in reading order, Shift+Tab
// the other way round.
TEST_F(WindowKeyboard, TabReachesTheControlsOfEachScreenInReadingOrder)
{
    const QStringList header{QStringLiteral("Start screen"), QStringLiteral("Mode")};
    const TabCase cases[] = {
        {"start screen",
         nullptr,
         {QStringLiteral("Start screen"), QStringLiteral("Choose video…"), QStringLiteral("Open video and captions…")}},
        {"transcription screen with a video",
         &WindowKeyboard::openTranscriptionVideo,
         header + QStringList{QStringLiteral("Playhead"), QStringLiteral("Start here"), QStringLiteral("End here"),
                              QStringLiteral("Other video…"), QStringLiteral("Signer 1")}},
        {"transcription screen after a run",
         &WindowKeyboard::finishTranscriptionRun,
         header + QStringList{QStringLiteral("Signer 1"), QStringLiteral("Add another signer"),
                              QStringLiteral("Fix words and timing")}},
        {"editor with captions",
         &WindowKeyboard::openCaptions,
         header + QStringList{QStringLiteral("Open…"), QStringLiteral("Save"), QStringLiteral("Save options"),
                              QStringLiteral("Look"), QStringLiteral("Find"), QStringLiteral("Simple/Advanced"),
                              QStringLiteral("Timeline"), QStringLiteral("Split"), QStringLiteral("Join"),
                              QStringLiteral("New"), QStringLiteral("Delete")}},
    };
    for (const TabCase& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.open)
            (this->*test.open)();
        const QStringList round = tabRound();
        expectInOrder(round, test.controls);
        QStringList back = tabRound(Qt::Key_Backtab);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(QSet<QString>(back.begin(), back.end()), QSet<QString>(round.begin(), round.end()));
        expectInOrder(back, test.controls);
    }
}

// The welcome card alone, and every control of the window is reachable
// again once it has gone.
TEST_F(WindowKeyboard, TabStaysInTheWelcomeCard)
{
    trigger(QStringLiteral("Welcome to Kelvo"));
    EXPECT_EQ(tabRound(), QStringList{QStringLiteral("Continue")});
    key(Qt::Key_Space);
    EXPECT_FALSE(view->welcomeLayer()->isVisible());
    EXPECT_TRUE(tabRound().contains(QStringLiteral("Start screen")));
}

// The Save drop-down of the editor opens from the keyboard, and its items
// (the video with captions among them) are chosen with the arrows.
TEST_F(WindowKeyboard, TheEditorsSaveDropDownOpensFromTheKeyboard)
{
    openCaptions();
    EditorTopBar* bar = editorScreen().topBar();
    for (int step = 0; step < 60 && QApplication::focusWidget() != bar->saveMenuButton(); ++step)
        key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bar->saveMenuButton());
    key(Qt::Key_Space);
    EXPECT_TRUE(bar->saveMenu()->isVisible());
    bar->saveMenu()->close();
    settle();
}

// Settings closes with Escape and with Ctrl+W, and Tab reaches its tabs and
// the settings of the page shown.
class SettingsKeyboard : public WindowKeyboard {
protected:
    SettingsKeyboard() : WindowKeyboard(true) {}
};

TEST_F(SettingsKeyboard, TabReachesTheSettingsAndEscapeOrCtrlWClosesThem)
{
    SettingsView* settings = view->settingsView();
    ASSERT_NE(settings, nullptr);
    for (const QKeyCombination closing : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        view->showSettings();
        QApplication::setActiveWindow(settings);
        settle();
        ASSERT_TRUE(settings->isVisible());
        // The tabs are one stop (the arrows choose among them), then the page.
        expectInOrder(tabRound(), {QStringLiteral("Transcript"), QStringLiteral("Show times beside the sentences"),
                                   QStringLiteral("Show each line all at once"), QStringLiteral("Earlier by less")});
        key(closing.key(), closing.keyboardModifiers());
        EXPECT_FALSE(settings->isVisible());
    }
}

struct EditorState {
    const char* name;
    bool advanced;
    bool find;
};

// On a 1366 × 768 screen (less a panel and the window manager's title bar)
// the minimum fits the screen, and at that size every control of the editor
// shows whole, its action row and status line among them: the list gives up
// its rows first.
TEST_F(WindowKeyboard, TheWindowFitsASmallScreenWithTheEditorsActionRowShown)
{
    EXPECT_EQ(windowMinimum({1366, 768}, {0, 30, 0, 0}), QSize(1180, 738));
    EXPECT_EQ(windowMinimum({1920, 1080}, {0, 30, 0, 0}), QSize(1180, 800));
    EXPECT_EQ(windowMinimum({1024, 600}, {}), QSize(1024, 600));
    // Under a panel of 32 and a title bar of 37 the window is 699 high; the
    // offscreen window's own frame is thinner than that title bar.
    const QSize small(1366, 768 - 32 - 37);
    window->fitTo(QRect(QPoint(0, 32), small.grownBy(window->windowHandle()->frameMargins())));
    EXPECT_EQ(window->minimumSize(), QSize(1180, small.height()));

    openCaptions();
    editor->setMessage(QStringLiteral("Saved."));
    window->resize(small);
    settle();
    ASSERT_EQ(window->size(), small);
    const auto shown = [&](const QWidget* widget) {
        QRect part(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        for (const QWidget* outer = widget->parentWidget(); outer && outer != window.get();
             outer = outer->parentWidget())
            part &= QRect(outer->mapTo(window.get(), QPoint(0, 0)), outer->size());
        return (part & window->rect()).size() == widget->size();
    };
    const EditorState states[] = {
        {"simple", false, false},
        {"simple-find", false, true},
        {"advanced", true, false},
    };
    for (const EditorState& state : states) {
        SCOPED_TRACE(state.name);
        SegmentedControl* mode = editorScreen().topBar()->modeSwitch();
        QTest::mouseClick(mode, Qt::LeftButton, {}, mode->segmentRect(state.advanced ? 1 : 0).center());
        editorScreen().setShowFind(state.find);
        settle();
        ASSERT_EQ(editorScreen().advanced(), state.advanced);
        saveScreen(*window, QStringLiteral("keyboard"), QStringLiteral("editor-1366x768-") + state.name);

        const CaptionActions* actions = editorScreen().findChild<CaptionActions*>();
        ASSERT_NE(actions, nullptr);
        for (const QWidget* action : {static_cast<const QWidget*>(actions->split()), static_cast<const QWidget*>(actions->join()),
                                      static_cast<const QWidget*>(actions->add()), static_cast<const QWidget*>(actions->remove())})
            EXPECT_TRUE(action->isVisible() && shown(action)) << controlName(action).toStdString();
        for (const QWidget* control : editorScreen().findChildren<QWidget*>()) {
            if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus))
                EXPECT_TRUE(shown(control)) << controlName(control).toStdString();
        }
        EXPECT_TRUE(editorScreen().statusLine()->isVisible() && shown(editorScreen().statusLine()));
    }
}

}  // namespace
