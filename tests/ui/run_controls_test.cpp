/*
 * Tests the play buttons and the save menu on the whole transcribe screen, with fakes for the
 * media, engine and dialogs. The table tests put the model into a state, let the screen settle,
 * then compare which buttons are shown or which one a key pressed. The other tests click or type
 * into the widgets and read the result from the model, the click signals or the file dialogs
 * offered. The tables reuse one screen for all their rows, so each row resets the run and the
 * transcript first.
 */
#include "transcribe_screen_fixture.h"

#include "ui/kit/capsule_button.h"
#include "ui/shared/save_menu.h"
#include "ui/transcribe/play_buttons.h"
#include "ui/transcribe/signer_name_field.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

const QString readyTip = QStringLiteral("Play the video and transcribe the signing (Return)");
const QString notReadyTip = QStringLiteral("Sign recognition is getting ready");

// One row of model state with the buttons it has to lead to. The run state alone doesn't decide:
// text, an open video, readiness and a pending opening each change the outcome in some row.
struct ButtonsCase {
    const char* what;
    RunState run;
    bool text;
    bool video;
    bool ready;
    bool loading;
    QStringList shown;  // the labels, left to right; "(glass) …" for the glass Start again
    bool enabled;       // of the last button shown
};

// Lists the labels of the shown buttons in the fixed order of the loop, which doesn't measure
// their positions. The prefix tells the glass button from the plain Start button, which can carry
// the same label "Start again".
QStringList shownButtons(PlayButtons& buttons)
{
    QStringList shown;
    for (CapsuleButton* button : {buttons.pauseButton(), buttons.resumeButton(), buttons.stopButton(),
                                  buttons.finishingButton(), buttons.startAgainButton(), buttons.startButton()}) {
        // Asks whether the button would show if its parent did, so the answer doesn't depend on
        // the window being on screen.
        if (!button->isVisibleTo(&buttons))
            continue;
        shown << (button == buttons.startAgainButton() ? QStringLiteral("(glass) ") : QString()) + button->label();
    }
    return shown;
}

// Adds nothing to the fixture; it gives the button tests a suite name of their own.
class RunButtons : public TranscribeScreenTest {};

TEST_F(RunButtons, FollowTheRunStateAndReadiness)
{
    const QString start = QStringLiteral("Start"), again = QStringLiteral("Start again");
    const std::vector<ButtonsCase> cases = {
        {"idle, no video", RunState::idle, false, false, true, false, {start}, false},
        {"idle, not ready", RunState::idle, false, true, false, false, {start}, false},
        {"idle, ready", RunState::idle, false, true, true, false, {start}, true},
        {"idle, another video opening", RunState::idle, false, true, true, true, {start}, false},
        {"running", RunState::running, true, true, true, false, {QStringLiteral("Pause"), QStringLiteral("Stop")}, true},
        {"paused", RunState::paused, true, true, true, false, {QStringLiteral("Resume"), QStringLiteral("Stop")}, true},
        {"finishing", RunState::finishing, true, true, true, false, {QStringLiteral("Finishing…")}, false},
        {"finished with text", RunState::finished, true, true, true, false, {QStringLiteral("(glass) Start again")}, true},
        {"stopped with text, not ready", RunState::stopped, true, true, false, false, {QStringLiteral("(glass) Start again")}, false},
        {"stopped without text", RunState::stopped, false, true, true, false, {again}, true},
    };
    PlayButtons& buttons = *screen->playButtons();
    for (const ButtonsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Run and transcript are reset, but an opened video stays open for later rows. The row
        // without a video therefore has to remain the first.
        model->setRun(RunState::idle);
        model->clearTranscript();
        if (c.video)
            openVideo();
        if (c.loading) {
            // Indexing adds an entry for the path to the fake media. The opening then stays
            // pending until the tasks are settled at the end of the row, so Start is checked while
            // it is still under way.
            media->videos[QStringLiteral("/videos/next.mp4")];
            model->openVideo(QStringLiteral("/videos/next.mp4"));
        }
        if (c.text)
            runWithText();
        model->setModelReady(c.ready);
        // Readiness and run state are set last, because runWithText() goes through a run of its
        // own and would otherwise override the row's values.
        model->setRun(c.run);
        settle();
        EXPECT_EQ(shownButtons(buttons), c.shown);
        // Finds the rightmost shown button by its x position, as findChildren() gives no order
        // from left to right.
        CapsuleButton* last = nullptr;
        for (CapsuleButton* button : buttons.findChildren<CapsuleButton*>())
            if (button->isVisibleTo(&buttons) && (!last || button->x() > last->x()))
                last = button;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->isEnabled(), c.enabled);
        // Checked even in rows where the start button is hidden: its tooltip follows readiness
        // alone.
        EXPECT_EQ(buttons.startButton()->toolTip(), c.ready ? readyTip : notReadyTip);
        // Lets the pending opening finish, so that the next row doesn't begin with a video still
        // loading.
        if (c.loading)
            tasks->settle();
    }
}

struct KeyCase {
    const char* what;
    RunState run;
    bool text;
    QKeyCombination key;
    const char* pressed;  // the button the key pressed, or none
};

TEST_F(RunButtons, KeysPressTheButtonsOfTheRunState)
{
    const QKeyCombination space(Qt::Key_Space), stop(Qt::CTRL | Qt::Key_Period), enter(Qt::Key_Return);
    const std::vector<KeyCase> cases = {
        {"Space pauses a run", RunState::running, true, space, "pause"},
        {"Space resumes it", RunState::paused, true, space, "resume"},
        {"Ctrl+. stops a run", RunState::running, true, stop, "stop"},
        {"Ctrl+. stops a paused one", RunState::paused, true, stop, "stop"},
        {"Return does nothing while running", RunState::running, true, enter, nullptr},
        {"Return starts", RunState::idle, false, enter, "start"},
        {"Return starts again without text", RunState::stopped, false, enter, "start"},
        {"not the glass Start again", RunState::stopped, true, enter, nullptr},
        {"Space does nothing when idle", RunState::idle, false, space, nullptr},
        {"finishing answers no key: Space", RunState::finishing, true, space, nullptr},
        {"finishing answers no key: Ctrl+.", RunState::finishing, true, stop, nullptr},
        {"finishing answers no key: Return", RunState::finishing, true, enter, nullptr},
    };
    openVideo();
    model->setModelReady(true);
    engine->ready = false;  // a Start pressed here asks for the engine instead of playing
    PlayButtons& buttons = *screen->playButtons();
    // "again" is never an expected result in the table. It is watched so that a Return which
    // wrongly pressed the glass button would fail the row.
    const std::map<std::string, CapsuleButton*> named = {
        {"pause", buttons.pauseButton()},   {"resume", buttons.resumeButton()},
        {"stop", buttons.stopButton()},     {"start", buttons.startButton()},
        {"again", buttons.startAgainButton()}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        model->setRun(RunState::idle);
        model->clearTranscript();
        if (c.text)
            runWithText();
        model->setRun(c.run);
        // A stop restarts the engine, which this fake never makes ready.
        model->setModelReady(true);
        settle();
        // New spies for each row, made after the screen has settled, so the counts start at zero
        // and include only clicks caused by the key.
        std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [name, button] : named)
            spies[name] = std::make_unique<QSignalSpy>(button, &CapsuleButton::clicked);
        // The key goes to the window rather than to a button, so it is the screen's own key
        // handling that has to find the right one.
        QTest::keyClick(window.get(), c.key.key(), c.key.keyboardModifiers());
        settle();
        for (const auto& [name, spy] : spies)
            EXPECT_EQ(spy->count(), c.pressed && name == c.pressed ? 1 : 0) << name;
    }
}

TEST_F(RunButtons, SpaceTypedInATextFieldStaysThere)
{
    openVideo();
    // During a run, Space would press Pause, which makes this the state where a key taken from the
    // field would be noticed.
    runWithText(RunState::running);
    auto* field = new QLineEdit(screen);
    field->show();
    field->setFocus();
    QSignalSpy pauses(screen->playButtons()->pauseButton(), &CapsuleButton::clicked);
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(pauses.count(), 0);
    EXPECT_EQ(field->text(), QStringLiteral(" "));
}

TEST_F(RunButtons, ReturnInTheSignersNameCommitsItAndStartsNothing)
{
    openVideo();
    model->setModelReady(true);
    engine->ready = false;
    settle();
    // The step guide's field: the transcript panel has its own.
    SignerNameField* name = nullptr;
    // Hidden name fields are passed over; the assertion below stops the test if none is visible.
    for (SignerNameField* field : screen->findChildren<SignerNameField*>())
        if (field->isVisible())
            name = field;
    ASSERT_NE(name, nullptr);
    QSignalSpy starts(screen->playButtons()->startButton(), &CapsuleButton::clicked);
    QTest::mouseClick(name->field(), Qt::LeftButton);
    QTest::keyClicks(name->field(), QStringLiteral("Ana"));
    QTest::keyClick(name->field(), Qt::Key_Return);
    // Qt reports the keypad's Enter as a key of its own, so both have to be kept from reaching
    // Start.
    QTest::keyClick(name->field(), Qt::Key_Enter);
    settle();
    EXPECT_EQ(starts.count(), 0);
    EXPECT_EQ(model->signerName(), QStringLiteral("Ana"));

    // The counterpart to the zero above: the same key, sent to the window once the field has lost
    // the focus, does press Start.
    name->field()->clearFocus();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(starts.count(), 1) << "away from the field Return starts";
}

TEST_F(RunButtons, ClicksCallTheModel)
{
    openVideo();
    runWithText(RunState::running);
    QTest::mouseClick(screen->playButtons()->pauseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->run(), RunState::paused);
    QTest::mouseClick(screen->playButtons()->resumeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->run(), RunState::running);
    QTest::mouseClick(screen->playButtons()->stopButton(), Qt::LeftButton);
    settle();
    // Stop is checked by the status text, while Pause and Resume are checked by the run state they
    // lead to.
    EXPECT_EQ(model->status(), QStringLiteral("Stopping…"));
}

TEST_F(TranscribeScreenTest, TheSaveMenuSavesEachFormatAndCopies)
{
    openVideo();
    runWithText();
    SaveMenu& save = *screen->saveMenu();
    EXPECT_TRUE(save.isEnabled());
    EXPECT_EQ(save.toolTip(),
              QStringLiteral("Save the transcript as text (Ctrl+S). Open the menu for .srt or .ass caption files."));

    QTest::mouseClick(save.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs->offered.last(), QStringLiteral("txt")) << "a click saves plain text";

    QStringList titles;
    for (QAction* action : save.menu()->actions())
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Text (.txt)"), QStringLiteral("Captions for most apps (.srt)"),
                                   QStringLiteral("Styled captions (.ass)"), QStringLiteral("—"),
                                   QStringLiteral("Copy transcript")}));
    const QStringList extensions{QStringLiteral("txt"), QStringLiteral("srt"), QStringLiteral("ass")};
    // Relies on the first three actions being the formats in the order of the extensions; the
    // separator and the copy action after them are left out.
    for (int item = 0; item < 3; ++item) {
        save.menu()->actions()[item]->trigger();
        EXPECT_EQ(dialogs->offered.last(), extensions[item]);
    }

    QTest::mouseClick(save.arrowButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(save.menu()->isVisible()) << "the arrow opens the menu";
    saveScreen(*save.menu(), QStringLiteral("transcribe"), QStringLiteral("save-menu"));
    // In a menu just opened with nothing selected, Up goes to the last entry, "Copy transcript",
    // and Return triggers it.
    QTest::keyClick(save.menu(), Qt::Key_Up);
    QTest::keyClick(save.menu(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->status(), QStringLiteral("Transcript copied."));
}

TEST_F(TranscribeScreenTest, TheSaveMenuStaysForAFinishedSignerWithoutText)
{
    openVideo();
    runWithText();
    // The next signer begins without text, so the model reports no transcript although the
    // previous signer's text was made. Showing or enabling the menu by hasTranscript() alone would
    // take away the way to save it.
    model->nextSigner();
    settle();
    EXPECT_FALSE(model->hasTranscript());
    EXPECT_TRUE(screen->saveMenu()->isVisible());
    EXPECT_TRUE(screen->saveMenu()->isEnabled());
}

}  // namespace
