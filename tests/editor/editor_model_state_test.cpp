/*
 * Checks the state an editor model holds between edits: its starting values, the laid-out lines,
 * the selection with its picked words, the typed draft, tap-along work and the playhead. Most
 * tests open a small numbered document through the fixture, change one thing and compare the
 * model, the document and the undo stack. Others listen to the signals, since a screen relies on
 * them coming only for real changes and after the state is complete.
 */
#include "editor_fixture.h"

#include <QSignalSpy>

namespace {

using EditorState = EditorTest;

TEST_F(EditorState, NewModelStartsEmptyWithTheSavedPlace)
{
    UserDefaults::standard().setValue(QStringLiteral("captionsPosition"), QStringLiteral("custom"));
    UserDefaults::standard().setValue(QStringLiteral("captionsHeight"), 0.2);
    // The place is written to the standard defaults, not to the fixture's own, and only for as
    // long as this model is being built. The values are still there after the keys are removed, so
    // the model took them over on construction, and other tests don't find them in the defaults.
    const EditorModel fresh({.dialogs = std::make_unique<FakeDialogs>(), .tasks = std::make_unique<ManualTasks>()},
                            styles);
    UserDefaults::standard().remove(QStringLiteral("captionsPosition"));
    UserDefaults::standard().remove(QStringLiteral("captionsHeight"));

    EXPECT_FALSE(fresh.hasVideo());
    EXPECT_EQ(fresh.title(), QStringLiteral("Captions"));
    EXPECT_EQ(fresh.frameRate(), 30.0);
    EXPECT_EQ(fresh.timeline().span(), 30.0);
    EXPECT_EQ(fresh.videoSize(), QSizeF(1920, 1080));
    EXPECT_EQ(fresh.splitAt(), 1);
    EXPECT_EQ(fresh.message(), QString());
    EXPECT_FALSE(fresh.document().dirty());
    EXPECT_TRUE(fresh.document().lines().empty());
    const Captions& captions = fresh.document().captions();
    EXPECT_TRUE(captions.words.empty());
    EXPECT_EQ(captions.offset, 1.5);
    EXPECT_TRUE(captions.sound && captions.wordTimed && captions.showNames);
    EXPECT_FALSE(captions.fixedLines);
    EXPECT_EQ(captions.position, Captions::Position::custom);
    EXPECT_EQ(captions.height, 0.2);
}

// Without an end on its last word, a caption stays up for the style's hold after that word starts:
// "two" starts at 1.2 s, so the line ends at 3.7 s.
TEST_F(EditorState, LinesFollowTheDocumentWithTheStyleHold)
{
    Captions captions = document({caption("one two", 1, 2)});
    captions.words.back().e.reset();
    CaptionStyle style = styles.style();
    style.clearAfter = 2.5;
    styles.setStyle(style);
    open(captions);

    ASSERT_EQ(model.document().lines().size(), 1u);
    EXPECT_EQ(model.document().lines()[0].text, QStringLiteral("one two"));
    EXPECT_DOUBLE_EQ(model.document().lines()[0].end, 1.2 + 2.5);
}

// The lines were laid out with the old hold when the document was opened. The edit touches only
// the third caption, yet the first one must now end at 0.2 + 0.5 = 0.7 s, so laying out just the
// edited caption again would leave it stale.
TEST_F(EditorState, AnEditAfterTheHoldChangedLaysEveryCaptionOut)
{
    Captions captions = numberedDocument(3);
    captions.words[1].e.reset();  // the first caption ends by the hold
    open(captions);
    CaptionStyle style = styles.style();
    style.clearAfter = 0.5;
    styles.setStyle(style);

    model.edits().commitText(2, QStringLiteral("last words"));

    EXPECT_EQ(model.document().lines(), model.document().captions().captionLines(0.5));
}

TEST_F(EditorState, SignalsFollowRealChangesOnly)
{
    QSignalSpy dirty(&model.document(), &EditorDocument::dirtyChanged);
    QSignalSpy captions(&model.document(), &EditorDocument::captionsChanged);
    QSignalSpy lines(&model.document(), &EditorDocument::linesChanged);
    QSignalSpy typing(&model, &EditorModel::typingTextChanged);

    model.document().setDirty(true);
    model.document().setDirty(true);
    open(numberedDocument(2));
    // An equal document counts as no change, so this second open adds nothing to any of the
    // counts.
    open(numberedDocument(2));
    model.setTypingText(QStringLiteral("draft"));
    model.setTypingText(QStringLiteral("draft"));

    EXPECT_EQ(dirty.count(), 2);  // on, then off by the first open
    EXPECT_EQ(captions.count(), 1);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_EQ(typing.count(), 1);
}

// Selecting the selected row again keeps its picked words. They are positions within one caption,
// so moving to another row or to none has to empty them.
TEST_F(EditorState, PickedWordsEmptyOnlyWhenTheSelectionChanges)
{
    open(numberedDocument(3));
    model.select(1, false);
    model.setPickedWords({0, 1});

    model.select(1, false);
    EXPECT_EQ(model.pickedWords(), (std::set<int>{0, 1}));
    model.select(2, false);
    EXPECT_TRUE(model.pickedWords().empty());

    model.setPickedWords({1});
    model.select(std::nullopt, false);
    EXPECT_TRUE(model.pickedWords().empty());
}

// A screen redraws from what it reads when a signal comes: by then the
// lines match the document and the picked words the selection.
TEST_F(EditorState, ObserversSeeTheStateTheChangeLeaves)
{
    open(numberedDocument(4));
    model.select(1, false);
    model.setPickedWords({0});
    QStringList stale;
    // The comparison runs inside the signal, because a check after the edit would miss lines that
    // were brought up to date too late.
    QObject::connect(&model.document(), &EditorDocument::captionsChanged, [&] {
        if (model.document().lines() != model.document().captions().captionLines(styles.style().clearAfter))
            stale << QStringLiteral("lines");
    });
    QObject::connect(&model, &EditorModel::selectionChanged, [&] {
        if (!model.pickedWords().empty())
            stale << QStringLiteral("picked words");
    });

    // The captions change in four ways here: by an edit, its undo, its redo and a new document.
    model.edits().commitText(1, QStringLiteral("one two three"));
    stack.undo();
    stack.redo();
    open(numberedDocument(2));
    model.select(0, false);

    EXPECT_EQ(stale, QStringList());
}

// The draft lives in the model and not in the document, so clearing it brings the caption's own
// text back.
TEST_F(EditorState, DisplayTextShowsTheDraftOnTheSelectedRowOnly)
{
    open(numberedDocument(2));
    model.select(0, false);
    model.setTypingText(QStringLiteral("typed"));

    EXPECT_EQ(model.displayText(model.document().lines()[0]), QStringLiteral("typed"));
    EXPECT_EQ(model.displayText(model.document().lines()[1]), QStringLiteral("c1 x1"));
    model.setTypingText(std::nullopt);
    EXPECT_EQ(model.displayText(model.document().lines()[0]), QStringLiteral("c0 x0"));
}

// The question needs both unsaved changes and captions to lose. The first two cases expect true
// although the scripted answer is false, which shows that the dialog had no say in them.
TEST_F(EditorState, ConfirmReplaceAsksOnlyForUnsavedCaptions)
{
    struct Case {
        bool dirty;
        int captions;
        bool answer;
        bool asks;
        bool expected;
    };
    const Case cases[] = {
        {false, 2, false, false, true},
        {true, 0, false, false, true},
        {true, 2, true, true, true},
        {true, 2, false, true, false},
    };
    for (const Case& c : cases) {
        open(numberedDocument(c.captions));
        // This has to follow open(), which marks the document as saved.
        model.document().setDirty(c.dirty);
        dialogs->asked.clear();
        dialogs->answer = c.answer;
        EXPECT_EQ(model.confirmReplace(), c.expected) << c.dirty << c.captions << c.answer;
        EXPECT_EQ(dialogs->asked.size(), c.asks ? 1 : 0);
    }
    EXPECT_EQ(dialogs->asked.value(0), QStringLiteral("Replace the captions in the editor?|"
                                                      "The captions there now have changes that aren't saved.|Replace"));
}

// The next word to tap decides. At 0 nothing has been timed and the work is dropped; at 2 both
// words of the caption are done, so moving the second word from 0.2 to 0.7 s is kept as one undo
// step.
TEST_F(EditorState, StopKeepsTimedTapAlongWorkAsOneStep)
{
    struct Case {
        int next;
        bool keepsWork;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        const Captions before = numberedDocument(2);
        open(before);
        stack.clear();
        Captions work = before;
        work.words[1].t = 0.7;
        model.setTapAlong(TapAlong{.line = 0, .next = c.next, .work = work});

        model.stop();

        EXPECT_FALSE(model.tapAlong());
        EXPECT_FALSE(model.playback().playing() || model.playback().playingCaption() || model.playback().starting());
        EXPECT_EQ(model.document().captions(), c.keepsWork ? work : before);
        EXPECT_EQ(stack.count(), c.keepsWork ? 1 : 0);
        EXPECT_EQ(stack.undoText(), c.keepsWork ? QStringLiteral("Time Words") : QString());
    }
}

// The same finished work that stop() would keep is thrown away here, without an undo step.
TEST_F(EditorState, CancelModesDropsTapAlongWorkAndClosesTheSplitPanel)
{
    const Captions before = numberedDocument(2);
    open(before);
    Captions work = before;
    work.words[1].t = 0.7;
    model.setTapAlong(TapAlong{.line = 0, .next = 2, .work = work});
    model.setSplitting(0);

    model.cancelModes();

    EXPECT_FALSE(model.tapAlong());
    EXPECT_FALSE(model.splitting());
    EXPECT_EQ(model.document().captions(), before);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(EditorState, SeekKeepsThePlayheadInsideTheVideo)
{
    struct Case {
        double duration;
        double time;
        double expected;
    };
    const Case cases[] = {
        {10, -3, 0},
        {10, 25, 10},
        {10, 4.5, 4.5},
        {10, std::nan(""), 0},
        {0, 3, 0},
    };
    // The duration is set first because it bounds the seek. The NaN case needs care of its own:
    // every ordering comparison with NaN is false, so a plain clamp would let it through as the
    // playhead.
    for (const Case& c : cases) {
        model.setDuration(c.duration);
        model.playback().seek(c.time);
        EXPECT_EQ(model.playback().playhead(), c.expected) << c.duration << ' ' << c.time;
    }
}

}  // namespace
