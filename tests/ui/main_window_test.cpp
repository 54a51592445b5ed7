#include "main_window_fixture.h"

#include "editor/standard_editor_ports.h"
#include "ui/main/about_panel.h"
#include "ui/main/home_view.h"
#include "ui/main/mode_switch.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/list/find_bar.h"
#include "ui/shared/start_card.h"
#include "ui/transcribe/transcribe_view.h"
#include "ui/kit/capsule_button.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>

namespace {

using ScreenHarness::dropFiles;
using ScreenHarness::dropFilesOffering;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// The derived fixtures below pass true here. With false the test body starts with the welcome
// layer up and the account gate held back behind it.
class FirstStart : public MainWindowTest {
protected:
    FirstStart() : MainWindowTest(false) {}
};

// Welcome card and account gate are both due here, yet one shows at a time: the gate comes up only
// once the card has been put away.
TEST_F(FirstStart, TheWelcomeCardCoversTheWindowUntilContinue)
{
    EXPECT_TRUE(view->welcomeLayer()->isVisible());
    EXPECT_FALSE(view->layers().accountGate);
    saveScreen(*window, QStringLiteral("main-window"), QStringLiteral("welcome"));

    QTest::keyClick(window.get(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(view->welcomeLayer()->isVisible());
    // Putting the card away has to reach the stored defaults as well as the screen.
    EXPECT_EQ(defaults.boolValue(QStringLiteral("welcomed")), true);
    EXPECT_TRUE(view->layers().accountGate) << "nobody is signed in";

    // Asked for again from the menu, the card goes over a gate that is already up. The gate has to
    // step back although still nobody is signed in.
    trigger(QStringLiteral("Welcome to Kelvo"));
    EXPECT_TRUE(view->welcomeLayer()->isVisible());
    EXPECT_FALSE(view->layers().accountGate);
    EXPECT_FALSE(view->layers().updatePrompt);
}

TEST_F(MainWindowTest, TheAccountGateLayerShowsItsContentOnlyWhileTheAccountCannotBeUsed)
{
    // A bare widget is enough as content, but there has to be one: without it the layer would stay
    // hidden and the first check would fail. The update layer is given none, which the last check
    // relies on.
    view->accountGateLayer()->setContent(new QWidget);
    settle();
    EXPECT_TRUE(view->accountGateLayer()->isVisible());
    signIn();
    EXPECT_FALSE(view->accountGateLayer()->isVisible());
    EXPECT_FALSE(view->updatePromptLayer()->isVisible()) << "an empty layer never shows";
}

// Walks once around the modes, from the start screen to transcription, to the editor and back. The
// mode switch is hidden on the start screen, and the status pill's slot goes away in the editor.
TEST_F(MainWindowTest, TheHeaderAndScreenFollowTheMode)
{
    signIn();  // nothing beneath the account card can be used
    EXPECT_EQ(view->currentScreen(), view->homeView());
    EXPECT_FALSE(view->modeSwitch()->isVisible());
    saveScreen(*window, QStringLiteral("main-window"), QStringLiteral("start-screen"));

    model->setMode(AppMode::transcribe);
    settle();
    EXPECT_EQ(view->currentScreen(), view->transcriptionScreen());
    EXPECT_TRUE(view->modeSwitch()->isVisible());
    EXPECT_TRUE(view->statusPillSlot()->isVisible());
    saveScreen(*window, QStringLiteral("main-window"), QStringLiteral("transcribe-empty-slot"));

    // Segments count from 0, so segment 1 is the editor's. Its rectangle is in the switch's own
    // coordinates, as the click needs.
    QTest::mouseClick(view->modeSwitch(), Qt::LeftButton, {}, view->modeSwitch()->segmentRect(1).center());
    settle();
    EXPECT_EQ(model->mode(), AppMode::edit);
    EXPECT_EQ(view->currentScreen(), view->editorView());
    EXPECT_FALSE(view->statusPillSlot()->isVisible());
    saveScreen(*window, QStringLiteral("main-window"), QStringLiteral("editor"));

    // A paused run still holds the window: the click on the start screen button changes nothing
    // until the run is stopped, and the same click then goes through.
    model->setRun(RunState::paused);
    QTest::mouseClick(view->startScreenButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->mode(), AppMode::edit) << "a run is under way";
    model->setRun(RunState::stopped);
    QTest::mouseClick(view->startScreenButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->mode(), AppMode::home);
}

TEST_F(MainWindowTest, DropsOnTheWindowAreRouted)
{
    // Two videos are dropped but one is opened, the first: the loading text names a.mp4 and not
    // b.mp4.
    EXPECT_TRUE(dropFiles(view, {QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b.mp4")}));
    EXPECT_EQ(model->mode(), AppMode::transcribe);
    EXPECT_EQ(model->loadingVideo(), QStringLiteral("Opening a.mp4…"));

    // A run blocks new videos but not caption files. The extension is in capitals to show that the
    // sorting of files ignores case.
    model->setRun(RunState::running);
    EXPECT_FALSE(dropFiles(view, {QStringLiteral("/v/c.mp4")})) << "a run is under way";
    EXPECT_TRUE(dropFiles(view, {QStringLiteral("/v/c.ASS")}));
    EXPECT_EQ(model->mode(), AppMode::edit);
    EXPECT_EQ(view->pendingEdit(), QStringList{QStringLiteral("/v/c.ASS")}) << "held while signed out";

    // The held files are an optional list: before signing in it holds one path, afterwards there
    // is no list at all, which differs from an empty one.
    signIn();
    EXPECT_EQ(view->pendingEdit(), std::nullopt) << "handed to the editor once signed in";
}

// A source that is told its files were moved deletes them: every drop
// target of the window takes files as copies, also when the source asks for
// a move, and refuses a source that can only move them.
TEST_F(MainWindowTest, FilesAreDroppedAsCopiesOnly)
{
    // The target is a function and not a pointer, so that each widget is looked up after its mode
    // has been set and the screen has settled.
    const struct {
        const char* name;
        AppMode mode;
        std::function<QWidget*()> target;
    } targets[] = {
        {"the window", AppMode::edit, [&] { return view; }},
        {"the start screen's card", AppMode::home, [&] { return view->homeView()->editCard(); }},
        {"the transcription screen's card", AppMode::transcribe,
         [&] { return view->findChild<TranscribeView*>()->startCard(); }},
        {"the editor's card", AppMode::edit, [&] { return view->editorView()->emptyFace()->findChild<StartCard*>(); }},
    };
    const QStringList files{QStringLiteral("/v/a.mp4"), QStringLiteral("/v/a.srt")};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        model->setMode(t.mode);
        settle();
        // The refused offer goes first, while the mode is still the one set at the top of the
        // round. The drop taken afterwards is free to change it.
        const ScreenHarness::DropTaken moveOnly = dropFilesOffering(t.target(), files, Qt::MoveAction);
        EXPECT_EQ(moveOnly.whileOver, Qt::IgnoreAction);
        EXPECT_EQ(moveOnly.dropped, Qt::IgnoreAction);
        EXPECT_EQ(model->mode(), t.mode) << "a refused drop opens nothing";
        const ScreenHarness::DropTaken copyOrMove =
            dropFilesOffering(t.target(), files, Qt::CopyAction | Qt::MoveAction);
        // The answer given while hovering and the one given at the drop are checked apart, since a
        // source sees both. With copy and move on offer, both have to be copy.
        EXPECT_EQ(copyOrMove.whileOver, Qt::CopyAction);
        EXPECT_EQ(copyOrMove.dropped, Qt::CopyAction);
    }
}

// Signed out, the item still changes to the editor but opens no chooser, and signing in does not
// bring it up late. Dropped files are treated differently: those are held until there is an
// account.
TEST_F(MainWindowTest, EditCaptionsOpensTheEditorsChooserOnlyWhenSignedIn)
{
    trigger(QStringLiteral("Edit Captions…"));
    EXPECT_EQ(model->mode(), AppMode::edit);
    EXPECT_TRUE(editorPanels->shown.isEmpty());
    signIn();
    EXPECT_TRUE(editorPanels->shown.isEmpty()) << "a chooser asked for while signed out is not held";
    trigger(QStringLiteral("Edit Captions…"));
    EXPECT_EQ(editorPanels->shown, QStringList{QStringLiteral("open")});
}

TEST_F(MainWindowTest, TheStartScreenCardsTransribeOrEdit)
{
    signIn();  // nothing beneath the account card can be used
    // The place of the drop decides here, not the kind of file: the same a.mp4 dropped on the
    // window itself starts a transcription.
    EXPECT_TRUE(dropFiles(view->homeView()->editCard(), {QStringLiteral("/v/a.mp4")}));
    EXPECT_EQ(model->mode(), AppMode::edit) << "a video dropped on the editing card goes to the editor";
    EXPECT_EQ(view->pendingEdit(), std::nullopt) << "signed in, nothing waits";

    model->setMode(AppMode::home);
    trigger(QStringLiteral("Edit Captions…"));
    EXPECT_EQ(model->mode(), AppMode::edit);
    EXPECT_EQ(editorPanels->shown, QStringList{QStringLiteral("open")});

    // The earlier steps left the window in the editor, so it goes back to the start screen and
    // settles before the card is clicked.
    model->setMode(AppMode::home);
    settle();
    QTest::mouseClick(view->homeView()->transcribeCard()->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->mode(), AppMode::transcribe) << "also when the chooser is cancelled";
}

struct SaveCase {
    AppMode mode;
    bool transcriptPanel;  // the transcript's save panel opened
};

// Runs four menu items in three modes, twelve rounds in all. In the editor the save goes to the
// editor's panels, elsewhere to the transcript's dialog, also on the start screen.
TEST_F(MainWindowTest, SaveItemsFollowTheMode)
{
    transcribeSomething();
    for (const AppMode mode : {AppMode::home, AppMode::transcribe, AppMode::edit}) {
        for (const QString& item : {QStringLiteral("Save"), QStringLiteral("Save Captions (.srt)…"),
                                    QStringLiteral("Save Styled Captions (.ass)…"), QStringLiteral("Save Text (.txt)…")}) {
            SCOPED_TRACE(item.toStdString() + " in mode " + std::to_string(int(mode)));
            // The dialog's record grows with each save, so it is emptied first; otherwise the
            // editor rounds would find entries left by the transcription rounds.
            dialogs->offered.clear();
            model->setMode(mode);
            trigger(item);
            if (mode == AppMode::edit) {
                EXPECT_TRUE(dialogs->offered.isEmpty());
                // The item's own extension decides, and plain "Save" falls through to the last
                // choice. That is srt in the editor and txt for the transcript below, hence two
                // chains.
                const QString extension = item.contains(u".ass") ? QStringLiteral("ass")
                                          : item.contains(u".txt") ? QStringLiteral("txt")
                                                                   : QStringLiteral("srt");
                // Taking the entry out of the list keeps it from being counted again: a later
                // round that opens no panel cannot pass on an old entry.
                EXPECT_EQ(editorPanels->shown.takeLast(), extension) << "the editor's own save";
                continue;
            }
            const QString extension = item.contains(u".srt") ? QStringLiteral("srt")
                                      : item.contains(u".ass") ? QStringLiteral("ass")
                                                               : QStringLiteral("txt");
            // One save leaves three entries. Plain "Save" in transcription, for example, gives
            // "Transcript.txt", "(none)" and "txt".
            EXPECT_EQ(dialogs->offered, (QStringList{QStringLiteral("Transcript.") + extension,
                                                     QStringLiteral("(none)"), extension}));
        }
    }
}

TEST_F(MainWindowTest, ModeItemsSwitchAndTheStartScreenWaitsForARun)
{
    trigger(QStringLiteral("Edit Captions"));
    EXPECT_EQ(model->mode(), AppMode::edit);
    // A run that is finishing still counts as under way, so the start screen stays shut. Switching
    // between editor and transcription is free all the while, and only a finished run opens the
    // way back.
    model->setRun(RunState::finishing);
    trigger(QStringLiteral("Start Screen"));
    EXPECT_EQ(model->mode(), AppMode::edit);
    trigger(QStringLiteral("Transcribe"));
    EXPECT_EQ(model->mode(), AppMode::transcribe);
    model->setRun(RunState::finished);
    trigger(QStringLiteral("Start Screen"));
    EXPECT_EQ(model->mode(), AppMode::home);
}

TEST_F(MainWindowTest, SaveInTheEditorCommitsTheTypingFirst)
{
    Captions captions;
    captions.offset = 0;
    captions.words = {Word{.w = QStringLiteral("one"), .t = 0}, Word{.w = QStringLiteral("two"), .t = 0.5, .e = 2}};
    editor->setVideo(QStringLiteral("/v/a.mp4"), QStringLiteral("/v/a.mp4"));
    editor->setDuration(10);
    editor->document().setCaptions(captions);
    editor->select(0, false);
    model->setMode(AppMode::edit);
    settle();
    EditorView* screen = view->editorView();
    screen->loadDraft();
    // Stands for typing that has not been committed. It has to count as unsaved change already
    // now, before Save brings it into the document.
    screen->captionBox()->textBox()->setPlainText(QStringLiteral("one three"));
    settle();
    EXPECT_TRUE(screen->hasUnsavedChanges());
    trigger(QStringLiteral("Save"));
    // The document now holds the box's text, with "two" replaced by "three".
    EXPECT_EQ(editor->document().lines().at(0).text, QStringLiteral("one three"));
    EXPECT_EQ(window->undoStack().count(), 1) << "the typing is one step on the window's stack";
}

// "zero" from 1 to 2 s, then the word-timed caption "a b" from 5 to 7 s that
// the tap-alongs time.
Captions tapAlongCaptions()
{
    Captions captions;
    captions.offset = 0;
    captions.wordTimed = true;
    captions.words = {Word{.w = QStringLiteral("zero"), .t = 1, .e = 2}, Word{.w = QStringLiteral("a"), .t = 5},
                      Word{.w = QStringLiteral("b"), .t = 6, .e = 7}};
    return captions;
}

// Tap-along times words on a copy of the document. Undo and Redo from the
// window end it first, the words timed so far becoming a step of their own:
// Undo takes back exactly the taps, and no step is undone or lost unseen.
TEST_F(MainWindowTest, UndoAndRedoEndATapAlongFirst)
{
    // One start and the history expected after one menu item. The steps list what is on the stack,
    // undone ones included; the index says how many of them are in force.
    struct Case {
        const char* name;
        const char* item;
        bool editUndone;  // the text edit made before is undone when the tap-along starts
        int taps;
        QStringList steps;
        int index;
        const char* firstText;
        double tappedTime;  // of the first word of the caption tapped along
    };
    // In the first case the taps are pushed on top of "Edit Text" and then undone, leaving two
    // steps with index 1 and the word back at 5. In the last case the edit is already undone, so
    // pushing the taps at index 0 drops it: one step remains, nothing is left to redo and the word
    // stays at 5.5.
    const Case cases[] = {
        {"Undo takes back the taps", "Undo", false, 1, {"Edit Text", "Time Words"}, 1, "nought", 5},
        {"Undo without taps takes back the edit", "Undo", false, 0, {"Edit Text"}, 0, "zero", 5},
        {"Redo without taps redoes the edit", "Redo", true, 0, {"Edit Text"}, 1, "nought", 5},
        {"Redo keeps the taps, which end what was to redo", "Redo", true, 1, {"Time Words"}, 1, "zero", 5.5},
    };
    UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false);
    // The guard also runs when an ASSERT leaves the test early, so the setting does not reach the
    // tests that follow.
    const auto restoreSetting =
        qScopeGuard([] { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); });
    const Captions captions = tapAlongCaptions();
    editor->setVideo(QStringLiteral("/v/a.mp4"), QStringLiteral("/v/a.mp4"));
    editor->setDuration(10);
    model->setMode(AppMode::edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QUndoStack& stack = window->undoStack();
        // The cases share one window, so each starts from an empty stack and the original
        // captions. Setting the captions adds no step; the text edit is the first one.
        stack.clear();
        editor->document().setCaptions(captions);
        editor->edits().commitText(0, QStringLiteral("nought"));
        if (c.editUndone)
            stack.undo();
        editor->select(1, false);
        // The position lies within "a b", which runs from 5 to 7 s. The first tap gives it to "a",
        // moving that word from 5 to 5.5.
        editor->playback().seek(5.5);
        settle();
        // No turn of the event loop until the item: the play of the missing
        // video would end the tap-along.
        editor->wordTiming().startTapAlong();
        for (int i = 0; i < c.taps; ++i)
            editor->wordTiming().tapWord();
        ASSERT_TRUE(editor->tapAlong());
        // The items name the step they take back or make again.
        const QString item = QString::fromUtf8(c.item);
        // The name is put together while the tap-along still runs, when its taps are not on the
        // stack yet. In the first case the item is therefore "Undo Edit Text", although choosing
        // it takes back the taps.
        trigger(item + u' ' + (item == u"Undo" ? stack.undoText() : stack.redoText()));

        EXPECT_FALSE(editor->tapAlong());
        QStringList steps;
        // Goes through count() and not index(), so that undone steps are listed too.
        for (int i = 0; i < stack.count(); ++i)
            steps << stack.text(i);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(stack.index(), c.index);
        EXPECT_EQ(editor->document().lines().at(0).text, QString::fromUtf8(c.firstText));
        EXPECT_DOUBLE_EQ(editor->document().captions().words.at(1).t, c.tappedTime);
    }
}


// The window's editor reading and playing the generated videos.
class MainWindowOnVideo : public MainWindowTest {
protected:
    // No token is given, so nobody is signed in. The standard ports let the editor truly read and
    // play a file, which the waits for playback and for the export's progress depend on.
    MainWindowOnVideo() : MainWindowTest(true, std::nullopt, false, standardEditorPorts()) {}
};

// The editor on a ten-second clip with key frames, its captions shown one
// line at a time, ready for a tap-along.
class TapAlongWindow : public MainWindowOnVideo {
protected:
    // Runs once the constructor has built the window, so the editor and the model are there to be
    // filled. The setting is written before the editor gets its video.
    void SetUp() override
    {
        UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false);
        const QString clip = QStringLiteral(KELVO_TEST_VIDEOS "/keyframes.mp4");
        editor->setVideo(clip, clip);
        editor->setDuration(10);
        model->setMode(AppMode::edit);
    }
    // Called also after a failed ASSERT in the test body, so the changed setting ends with the
    // test.
    void TearDown() override { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); }
};

// Real keys while a real tap-along plays: Ctrl+Z takes back only the taps
// and no step follows from the play it ended; further keys walk the history.
// In the caption text box the keys undo and redo the typing alone.
TEST_F(TapAlongWindow, UndoKeysEndAPlayingTapAlongAndLeaveTheTextBoxItsOwn)
{
    editor->document().setCaptions(tapAlongCaptions());
    QUndoStack& stack = window->undoStack();
    editor->edits().commitText(0, QStringLiteral("nought"));
    editor->select(1, false);
    editor->playback().seek(5.5);
    // The keys should first go to the window and not to a text box, which would keep them for its
    // own typing.
    window->setFocus();
    settle();
    // Sends the key to whichever widget has the focus at that moment. The same helper thus reaches
    // the window's history first and the caption box after the click further down.
    const auto keys = [&](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, modifiers);
        settle();
    };
    const Qt::KeyboardModifiers undo = Qt::ControlModifier;
    const Qt::KeyboardModifiers redo = Qt::ControlModifier | Qt::ShiftModifier;

    editor->wordTiming().startTapAlong();
    // Play starts some time after the request. The test waits for it, since the point is an undo
    // that has to stop a running play.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->playback().playing(); }, 10'000));
    editor->wordTiming().tapWord();
    // Real play has moved on from 5.5, so the tapped time is not known beforehand. It is read from
    // the working copy now, because that is gone once the tap-along ends.
    const double tapped = editor->tapAlong()->work.words.at(1).t;
    keys(undo);
    EXPECT_FALSE(editor->tapAlong());
    EXPECT_FALSE(editor->playback().playing());
    // Two steps with index 1: the taps became a step and were undone at once, while the text edit
    // below them still stands.
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.text(1), QStringLiteral("Time Words"));
    EXPECT_EQ(stack.index(), 1);
    EXPECT_EQ(editor->document().captions().words.at(1).t, 5);
    EXPECT_EQ(editor->document().lines().at(0).text, QStringLiteral("nought"));

    keys(undo);
    EXPECT_EQ(stack.index(), 0);
    EXPECT_EQ(editor->document().lines().at(0).text, QStringLiteral("zero"));
    // Two redos lead from index 0 to 2, first the text edit and then the taps, which have to come
    // back at exactly the time read above.
    keys(redo);
    keys(redo);
    EXPECT_EQ(stack.index(), 2);
    EXPECT_EQ(editor->document().captions().words.at(1).t, tapped);

    auto* box = view->editorView()->findChild<CaptionTextEdit*>();
    // The click gives the box the focus and End puts the cursor behind "a b". From here on the
    // same keys belong to the typing, and the window's stack has to stay at two steps.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("xy"));
    const QString typed = box->toPlainText();
    keys(undo);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("a b"));
    keys(redo);
    EXPECT_EQ(box->toPlainText(), typed);
    EXPECT_EQ(stack.index(), 2);
    EXPECT_EQ(stack.count(), 2);
}

// Quitting while a video with captions is written: the user is asked first,
// Cancel being the default; Cancel lets the save go on, Quit stops it and
// leaves nothing of it in the user's folder.
TEST_F(MainWindowOnVideo, QuittingWhileAVideoIsSavedAsksAndLeavesNoPartFile)
{
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("stage captioned.mp4"));
    // The path that the save panel gives back, so the export starts without anyone choosing a
    // file.
    editorPanels->saveFile = output;
    const QString clip = QStringLiteral(KELVO_TEST_VIDEOS "/stage.mp4");
    editor->setVideo(clip, clip);
    editor->document().setCaptions(tapAlongCaptions());
    // With the captions counted as saved, the running export is the only reason left to ask.
    editor->document().setDirty(false);
    model->setMode(AppMode::edit);
    settle();
    // Hidden entries are listed too, so a part file under a hidden name would be noticed.
    const auto inFolder = [&] {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    editor->videoExport().exportVideo();
    // Progress above 0 means that writing has begun. Quitting sooner could find the folder still
    // empty and prove nothing about cleaning up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->videoExport().exportProgress() > 0.0; }, 30'000));
    ASSERT_EQ(inFolder().size(), 1) << "the part file being written";
    // False answers the question with Cancel, true with Quit.
    answer = false;
    trigger(QStringLiteral("Quit"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Quit and stop saving the video?")});
    EXPECT_EQ(preferredAnswers, QList{QuitFlow::Ports::Default::cancel});
    EXPECT_FALSE(quit->shuttingDown());
    EXPECT_TRUE(editor->videoExport().exportProgress());

    answer = true;
    trigger(QStringLiteral("Quit"));
    EXPECT_TRUE(quit->shuttingDown());
    EXPECT_FALSE(editor->videoExport().exportProgress());
    // Checked before the wait for the end of the app: the part file has to be gone by the time the
    // export reports no progress.
    EXPECT_EQ(inFolder(), QStringList{});
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminations == 1; }, 30'000));
}

// A tap-along keeps its taps apart from the document until it ends, and a
// quit ends it first, as a save does: the taps are unsaved work, so quitting
// asks, and after Cancel they are a step of their own.
TEST_F(TapAlongWindow, QuittingDuringATapAlongAsksAboutItsTaps)
{
    Captions captions = tapAlongCaptions();
    // Taking the end from "b" and adding "c" makes one caption of three words. After two taps "c"
    // is still to come, so the tap-along is running when the quit arrives.
    captions.words.back().e.reset();
    captions.words.push_back(Word{.w = QStringLiteral("c"), .t = 6.5, .e = 7});
    editor->document().setCaptions(captions);
    editor->select(1, false);
    settle();
    editor->playback().seek(5.5);
    window->setFocus();
    settle();
    // Nothing is unsaved before the taps, so the question further down can only be about them.
    ASSERT_FALSE(view->editorView()->hasUnsavedChanges());
    editor->wordTiming().startTapAlong();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->playback().playing(); }, 10'000));
    editor->wordTiming().tapWord();
    editor->wordTiming().tapWord();
    ASSERT_TRUE(editor->tapAlong());
    // Counts within the caption: "a" and "b" are timed, and 2 is the place of "c".
    ASSERT_EQ(editor->tapAlong()->next, 2);

    answer = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Quit without saving your caption changes?")});
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(editor->tapAlong());
    EXPECT_FALSE(editor->playback().playing());
    // Both taps together make one step, not one each.
    EXPECT_EQ(window->undoStack().count(), 1);
    EXPECT_EQ(window->undoStack().undoText(), QStringLiteral("Time Words"));
    // Word 2 is "b", which stood at 6. The taps follow each other directly, soon after 5.5, so its
    // new time is earlier.
    EXPECT_LT(editor->document().captions().words.at(2).t, 6) << "the second tap came before the word's old time";
}

struct QuitCase {
    const char* name;
    bool transcript;
    bool captions;
    QString question;  // empty: none
};

class SignedInWindow : public MainWindowTest {
protected:
    // The token makes the account usable from the start. Tests that click into the editor or
    // follow the focus need this, since nothing beneath the account card can be reached.
    SignedInWindow() : MainWindowTest(true, QStringLiteral("token")) {}
};

// Return keeps an edit and goes on to the next caption, the text box keeping
// the keyboard with nothing typed in it: Ctrl+Z and Ctrl+Shift+Z then undo
// and redo the edit, as they do from the find fields.
TEST_F(SignedInWindow, UndoKeysInATextBoxWithNothingToUndoReachTheDocument)
{
    editor->setVideo(QStringLiteral("/v/a.mp4"), QStringLiteral("/v/a.mp4"));
    editor->setDuration(10);
    model->setMode(AppMode::edit);
    editor->document().setCaptions(tapAlongCaptions());
    editor->select(0, false);
    settle();
    auto* box = view->editorView()->findChild<CaptionTextEdit*>();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("s"));
    // Return commits "zeros" as one step and loads the next caption into the box, whose own typing
    // history is empty from then on.
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    QUndoStack& stack = window->undoStack();
    ASSERT_EQ(editor->document().lines().at(0).text, QStringLiteral("zeros"));
    ASSERT_EQ(stack.index(), 1);
    // Both conditions matter: the box has the keyboard, yet has nothing to undo. If it had, it
    // would use the keys itself and the document would not change.
    ASSERT_TRUE(box->hasFocus());
    ASSERT_FALSE(box->document()->isUndoAvailable());

    // The order counts, as both cases work on one stack: the first goes from index 1 to 0, and the
    // second needs that undone step to go back to 1.
    const struct {
        const char* name;
        Qt::KeyboardModifiers keys;
        int index;
        const char* firstText;
    } cases[] = {
        {"Ctrl+Z undoes the edit", Qt::ControlModifier, 0, "zero"},
        {"Ctrl+Shift+Z redoes it", Qt::ControlModifier | Qt::ShiftModifier, 1, "zeros"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, c.keys);
        settle();
        EXPECT_EQ(stack.index(), c.index);
        EXPECT_EQ(editor->document().lines().at(0).text, QString::fromUtf8(c.firstText));
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

// The panel is a part of the window, so no window manager can put it
// behind the window it blocks.
TEST_F(SignedInWindow, TheAboutPanelOpensInFrontOfTheWindowAndEveryWayOutClosesIt)
{
    // The QPointer turns null when the panel is destroyed. The checks below therefore ask for a
    // panel that is deleted on closing, not merely hidden.
    const auto open = [&] {
        trigger(QStringLiteral("About Kelvo"));
        return QPointer(window->findChild<AboutPanel*>());
    };
    QPointer<AboutPanel> panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), window.get());
    EXPECT_TRUE(panel->isVisible());
    // No modal window takes part. The panel blocks the window by covering its whole central
    // widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(panel->geometry(), window->centralWidget()->geometry());
    // childAt gives the topmost child at a point. The centre falls on the card and the corner
    // beside it, so both have to lead to the panel or to something inside it.
    for (const QPoint at : {window->centralWidget()->geometry().center(), window->centralWidget()->geometry().topLeft()})
        EXPECT_TRUE(panel->isAncestorOf(window->childAt(at)) || window->childAt(at) == panel) << "on top";
    EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
    saveScreen(*window, QStringLiteral("main-window"), QStringLiteral("about"));
    EXPECT_EQ(open(), panel) << "one panel at a time";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(panel, nullptr) << "Escape";

    panel = open();
    // Positions are relative to the widget clicked: (10, 10) is inside the card, while (5, 5) in
    // the panel below is its outer corner, beside the card.
    QTest::mouseClick(panel->card(), Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    ASSERT_NE(panel, nullptr) << "a click on the card keeps it";
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(panel, nullptr) << "a click beside the card";

    panel = open();
    QTest::mouseClick(panel->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel, nullptr) << "OK";

    panel = open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(panel, nullptr) << "Return";
}

// Typing after the panel is put away goes on where it went before.
TEST_F(SignedInWindow, TheKeyboardGoesBackWhereItWasWhenTheAboutPanelCloses)
{
    editor->setVideo(QStringLiteral("/v/a.mp4"), QStringLiteral("/v/a.mp4"));
    model->setMode(AppMode::edit);
    editor->document().setCaptions(tapAlongCaptions());
    settle();
    auto* box = view->editorView()->findChild<CaptionTextEdit*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    // Whatever has the focus after the click is remembered, and the same widget has to get it back
    // after each way of closing.
    QWidget* before = QApplication::focusWidget();
    ASSERT_TRUE(before && view->editorView()->isAncestorOf(before)) << "the caption text has the keyboard";
    const std::vector<std::pair<const char*, std::function<void(AboutPanel&)>>> ways{
        {"Escape", [](AboutPanel&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Return", [](AboutPanel&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"OK", [](AboutPanel& panel) { QTest::mouseClick(panel.okButton(), Qt::LeftButton); }},
        {"beside", [](AboutPanel& panel) { QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5)); }},
    };
    for (const auto& [way, close] : ways) {
        trigger(QStringLiteral("About Kelvo"));
        QPointer panel(window->findChild<AboutPanel*>());
        ASSERT_NE(panel, nullptr) << way;
        // The panel has to have taken the focus first. Otherwise the last check would hold without
        // anything being given back.
        ASSERT_NE(QApplication::focusWidget(), before) << way;
        close(*panel);
        settle();
        ASSERT_EQ(panel, nullptr) << way;
        EXPECT_EQ(QApplication::focusWidget(), before) << way;
    }
}

TEST_F(MainWindowTest, QuittingAsksOnlyAboutUnsavedWork)
{
    // With both unsaved there is one question, the one about the captions, and not two in a row.
    const std::vector<QuitCase> cases{
        {"nothing unsaved", false, false, {}},
        {"transcript", true, false, QStringLiteral("Quit without saving the transcript?")},
        {"captions", false, true, QStringLiteral("Quit without saving your caption changes?")},
        {"both", true, true, QStringLiteral("Quit without saving your caption changes?")},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The transcript is set or cleared in each round, because the window keeps the state of
        // the round before.
        if (c.transcript)
            transcribeSomething();
        else
            model->clearTranscript();
        editor->document().setDirty(c.captions);
        // wouldAsk() only foretells. It puts no question to the user, as the list of one entry
        // further down confirms.
        EXPECT_EQ(quit->wouldAsk(), !c.question.isEmpty());
    }
    // A question shows once, also when the user asks again while it is answered.
    answer = false;
    editor->document().setDirty(false);
    transcribeSomething();
    // Closing the window takes the same way as Quit: it asks, and Cancel leaves the app running.
    window->close();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Quit without saving the transcript?")});
    EXPECT_FALSE(quit->shuttingDown());
    EXPECT_EQ(terminations, 0);
    answer = true;
    trigger(QStringLiteral("Quit"));
    // The second Quit comes when shutting down has begun and adds no question: one from the close
    // and one from the first Quit make two.
    trigger(QStringLiteral("Quit"));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(quit->shuttingDown());
    // Quitting is not immediate: the model is busy while the shutdown is under way, and the app
    // ends later, after the engine has been told to stop waiting.
    EXPECT_TRUE(model->busy());
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminations == 1; }, 30'000));
    EXPECT_TRUE(engine->calls().contains(QStringLiteral("stop waiting")));
}

TEST_F(MainWindowTest, ANewerCopyIsToldThatThisOneQuits)
{
    // The answers are collected in a list, so that a second answer to the same request would show
    // up.
    std::vector<bool> answers;
    quit->requestFromPeer([&](const bool quitting) { answers.push_back(quitting); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminations == 1; }, 30'000));
    EXPECT_EQ(answers, std::vector{true}) << "nothing unsaved: it quits without asking";
    EXPECT_TRUE(asked.isEmpty());
}

// The newer copy waits for the user's answer, whatever it is.
TEST_F(MainWindowTest, ANewerCopyLearnsWhatTheUserWithUnsavedWorkAnswered)
{
    transcribeSomething();
    // Cancel has to come first: after Quit the app is shutting down, and there would be nothing
    // left to ask.
    for (const bool quits : {false, true}) {
        SCOPED_TRACE(quits ? "Quit" : "Cancel");
        answer = quits;
        asked.clear();
        // The callback refers to this list, which lives for one round. The answer has to arrive
        // before the round ends.
        std::vector<bool> answers;
        quit->requestFromPeer([&](const bool quitting) { answers.push_back(quitting); });
        settle();
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(answers, std::vector{quits});
        EXPECT_EQ(quit->shuttingDown(), quits);
    }
}

}  // namespace

namespace {

// Joins the two needs of the test below: an account, so that the fields can be used, and ports
// that really open the clip, without which the caption box might take no typing.
class SignedInWindowOnVideo : public MainWindowTest {
protected:
    SignedInWindowOnVideo() : MainWindowTest(true, QStringLiteral("token"), false, standardEditorPorts()) {}
};

// A file manager's drag carries the files' paths as text too. A text field
// under the pointer neither pastes them nor takes the files as moved (the
// source would delete them): the window opens them, as anywhere else.
TEST_F(SignedInWindowOnVideo, FilesDroppedOnATextFieldOpenAsOnTheWindow)
{
    const QString clip = QStringLiteral(KELVO_TEST_VIDEOS "/keyframes.mp4");
    editor->setVideo(clip, clip);
    editor->setDuration(10);
    editor->document().setCaptions(tapAlongCaptions());
    editor->select(0, false);
    model->setMode(AppMode::edit);
    // The find bar is opened before settling, so that its field is laid out and can be dropped on.
    view->editorView()->setShowFind(true);
    settle();
    CaptionTextEdit* box = view->editorView()->captionBox()->textBox();
    QLineEdit* find = view->editorView()->findBar()->findField();
    // A field that takes no typing takes no drops either.
    ASSERT_TRUE(box->isEnabled() && !box->isReadOnly());
    const struct {
        const char* name;
        // A text edit gets its drops through the viewport, a line edit directly, hence the two
        // kinds of target.
        QWidget* target;
        std::function<QString()> text;
    } fields[] = {
        {"the caption box", box->viewport(), [box] { return box->toPlainText(); }},
        {"the find field", find, [find] { return find->text(); }},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        // The text is compared with what stood there before, since the dragged path would show up
        // in the field if it were pasted.
        const QString before = field.text();
        const ScreenHarness::DropTaken taken =
            dropFilesOffering(field.target, {QStringLiteral("/v/other.srt")}, Qt::CopyAction | Qt::MoveAction);
        EXPECT_EQ(taken.whileOver, Qt::CopyAction);
        EXPECT_EQ(taken.dropped, Qt::CopyAction);
        EXPECT_EQ(field.text(), before);
    }
}

}  // namespace
