/*
 * Drives the settings window and the update layer through the whole main window: by the gear in
 * the control bar, by the menu item, and by changes of the run state. The tests act on the model
 * or click real widgets, settle, and then look at what the view shows. Tests that need a video
 * register it with the fake media first, open it through the model and let the queued tasks run
 * before they touch the transcription screen.
 */
#include "main_window_fixture.h"

#include "ui/kit/capsule_button.h"
#include "ui/kit/glass_card.h"
#include "ui/settings/settings_button.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/transcript_settings.h"
#include "ui/shared/save_menu.h"
#include "ui/transcribe/transcript_lines.h"
#include "ui/transcribe/transcript_panel.h"
#include "ui/transcribe/transcribe_view.h"
#include "ui/update/update_prompt.h"
#include "ui/update/update_window.h"

#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>

namespace {

// Starts welcomed and with a stored token, so that neither the welcome card nor the account gate
// covers the window. The last argument asks for the real update checker, which the settings and
// the update prompt need.
class WindowSettingsTest : public MainWindowTest {
protected:
    WindowSettingsTest()
        : MainWindowTest(true, QStringLiteral("token"), true)
    {
    }
};

TEST_F(WindowSettingsTest, TheGearEndsTheControlBarAndOpensTheSettings)
{
    SettingsView* settings = view->settingsView();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isVisible());
    // Counted before a video is opened, over the whole view.
    EXPECT_EQ(view->findChildren<SettingsButton*>().size(), 1) << "none in the header";

    model->setMode(AppMode::transcribe);
    // Indexing inserts a default entry, which is enough for the fake media to know this path.
    media->videos[QStringLiteral("/videos/signing.mp4")];
    model->openVideo(QStringLiteral("/videos/signing.mp4"));
    // The model's own tasks run first; the widgets then catch up with what those tasks changed.
    tasks->settle();
    ScreenHarness::settle();
    auto* screen = view->transcriptionScreen()->findChild<TranscribeView*>();
    ASSERT_NE(screen, nullptr);
    auto* gear = screen->controlBar()->findChild<SettingsButton*>();
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->isVisible());
    const QRect bar = screen->controlBar()->rect();
    // The gear need not be a direct child of the bar, so its corner is mapped into the bar's
    // coordinates before the two are compared.
    const QRect place(gear->mapTo(screen->controlBar(), QPoint()), gear->size());
    EXPECT_GE(place.right(), bar.right() - 16) << "at the right end";
    EXPECT_GT(place.left(), screen->saveMenu()->geometry().right());
    ScreenHarness::saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("settings-button"));

    QTest::mouseClick(gear->button(), Qt::LeftButton);
    ScreenHarness::settle();
    EXPECT_TRUE(settings->isVisible());
    settings->hide();
}

TEST_F(WindowSettingsTest, CtrlCommaOpensTheSettingsInEveryModeAndSignOutFollowsIt)
{
    SettingsView* settings = view->settingsView();
    ASSERT_NE(settings, nullptr);
    // Found by its exact text, which ends in the single ellipsis character and not in three dots.
    QAction* item = window->action(QStringLiteral("Settings…"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    for (const AppMode mode : {AppMode::home, AppMode::transcribe, AppMode::edit}) {
        SCOPED_TRACE(static_cast<int>(mode));
        model->setMode(mode);
        ScreenHarness::settle();
        // Triggers the action itself; the key sequence is compared once above. Hiding the settings
        // at the end of each round makes the next round prove a new opening.
        trigger(QStringLiteral("Settings…"));
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(settings->tab(), SettingsView::transcript);
        settings->hide();
    }

    const QList<QAction*> file = window->menuBar()->actions().first()->menu()->actions();
    const qsizetype at = file.indexOf(item);
    // Both bounds are asserted because the next line reads the entry after the item: it must be in
    // this menu and must not be the last one.
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, file.size());
    EXPECT_EQ(file[at + 1]->text(), QStringLiteral("Sign Out"));
}

// The layer shows only if the update window is open, no run is under way and the welcome card is
// not up. A run merely hides it: `windowOpen()` stays true, so the layer returns by itself when
// the run stops.
TEST_F(WindowSettingsTest, TheUpdateLayerStandsInTheWayOnlyWhileTheWindowShows)
{
    // There is an object to dereference here only because the fixture was built with the real
    // update checker.
    Updates& updates = *model->updates();
    QWidget* layer = view->updatePromptLayer();
    EXPECT_FALSE(layer->isVisible()) << "nothing to show takes no clicks";
    updates.setWindowOpen(true);
    ScreenHarness::settle();
    EXPECT_TRUE(layer->isVisible());
    auto* prompt = qobject_cast<UpdatePrompt*>(view->updatePromptLayer()->content());
    ASSERT_NE(prompt, nullptr);
    // The focus is on the prompt's window as a whole, not on a control inside it.
    EXPECT_EQ(QApplication::focusWidget(), prompt->window()) << "Return and Escape go to the update window";
    model->setRun(RunState::running);
    ScreenHarness::settle();
    EXPECT_FALSE(layer->isVisible()) << "a run hides it";
    EXPECT_TRUE(updates.windowOpen()) << "without closing it";
    model->setRun(RunState::stopped);
    ScreenHarness::settle();
    EXPECT_TRUE(layer->isVisible());
    notifications.postShowWelcome();
    ScreenHarness::settle();
    EXPECT_FALSE(layer->isVisible()) << "the welcome card hides it";
}

TEST_F(WindowSettingsTest, TheTextSizeReachesTheOpenTranscriptAtOnce)
{
    model->setMode(AppMode::transcribe);
    media->videos[QStringLiteral("/videos/signing.mp4")];
    model->openVideo(QStringLiteral("/videos/signing.mp4"));
    tasks->settle();
    // Gives the panel at least one row, without which the checks of the text size would have
    // nothing to look at.
    transcribeSomething();
    auto* screen = view->transcriptionScreen()->findChild<TranscribeView*>();
    auto* panel = static_cast<TranscriptPanel*>(screen->transcriptPanel());
    ASSERT_TRUE(panel->isVisible());
    TranscriptLines& lines = *panel->lines();
    ASSERT_GE(lines.rowCount(), 1);
    // The size before any change; three steps of one pixel each then lead from 17 to 20.
    EXPECT_EQ(lines.textCell(0)->font().pixelSize(), 17);

    QTest::mouseClick(screen->controlBar()->findChild<SettingsButton*>()->button(), Qt::LeftButton);
    ScreenHarness::settle();
    QSlider* slider = view->settingsView()->transcriptSettings()->textSizeSlider();
    // A click beside the handle moves it one step towards the click.
    for (int click = 0; click < 3; ++click)
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    ScreenHarness::settle();
    // Asserted first, so that a slider that moved differently is not mistaken for a transcript
    // that failed to follow it.
    ASSERT_EQ(slider->value(), 20);
    for (int row = 0; row < lines.rowCount(); ++row)
        EXPECT_EQ(lines.textCell(row)->font().pixelSize(), 20) << row;
    ScreenHarness::saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("text-size-20"));
    view->settingsView()->hide();
}

}  // namespace
