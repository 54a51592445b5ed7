// The timing card's word row and play buttons on the editor screen.

#include "editor_screen_fixture.h"

#include "ui/editor/timing/caption_actions.h"
#include "ui/editor/timeline/editor_timeline.h"
#include "ui/editor/timing/play_button_row.h"
#include "ui/editor/panels/split_panel.h"
#include "ui/editor/panels/split_word_button.h"
#include "ui/editor/timing/word_timing_bar.h"
#include "ui/kit/capsule_button.h"

#include <QLabel>

namespace {

// Holds what the timing tests share: one line at a time as the starting setting, and finders for
// the bar, its actions and its texts. The finders search the view again at every call, so they
// still answer for the current screen when a test opens the editor more than once.
class TimingSectionTest : public EditorScreenTest {
protected:
    // The setting is stored before a test body opens the editor, and the destructor removes it
    // again so that no later test inherits it.
    TimingSectionTest() { UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false); }
    ~TimingSectionTest() override { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); }

    WordTimingBar* bar() const { return view->findChild<WordTimingBar*>(); }
    CaptionActions* actions() const { return bar()->findChild<CaptionActions*>(); }
    // Collects the text of every label below the bar, hidden ones too, because findChildren does
    // not look at visibility. Finding a note here proves that the bar carries it, not that the
    // user sees it.
    QStringList notes() const
    {
        QStringList texts;
        for (const QLabel* label : bar()->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    // A missing button fails here before the mouse event is sent. ASSERT_TRUE only leaves this
    // helper, so the calling test runs on to its own checks.
    void click(QAbstractButton* button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ScreenHarness::settle();
    }
};

TEST_F(TimingSectionTest, TheBarFollowsTheSelection)
{
    Captions captions = document({caption("one two three", 1, 3), caption("alone", 4, 5)});
    captions.wordTimed = false;
    openEditor(captions);
    EXPECT_EQ(bar()->state(), WordTimingBar::State::captions);
    EXPECT_TRUE(notes().contains(QStringLiteral("Captions opened from a file made elsewhere have no time for each word.")));
    EXPECT_TRUE(actions()->join()->isEnabled());

    // The second caption is the last one and has a single word: nothing follows it to join with
    // and there is no place between words to split at, but it can still be removed.
    model.select(1, false);
    ScreenHarness::settle();
    EXPECT_FALSE(actions()->join()->isEnabled());
    EXPECT_FALSE(actions()->split()->isEnabled());
    EXPECT_TRUE(actions()->remove()->isEnabled());

    // Split, join and remove act on a caption, so without a selection only adding is left enabled.
    model.select(std::nullopt, false);
    ScreenHarness::settle();
    EXPECT_EQ(bar()->state(), WordTimingBar::State::nothingSelected);
    EXPECT_TRUE(notes().contains(QStringLiteral("Click a caption to change it")));
    EXPECT_FALSE(actions()->split()->isEnabled());
    EXPECT_FALSE(actions()->join()->isEnabled());
    EXPECT_FALSE(actions()->remove()->isEnabled());
    EXPECT_TRUE(actions()->add()->isEnabled());
}

TEST_F(TimingSectionTest, PickedUnitsOfferTheirCommands)
{
    Captions captions = document({caption("one two three four", 1, 5)});
    captions.words[2].j = true;  // "two three" is one unit
    openEditor(captions);
    ASSERT_EQ(bar()->state(), WordTimingBar::State::wordTiming);

    // The picks are word indices. Words 0 to 2 span two units, "one" and "two three", so they can
    // be put together; word 1 alone lies in the joined pair, so the pair can be taken apart; word
    // 0 is a unit by itself, so the button shows but has nothing to do.
    const struct {
        std::set<int> picked;
        const char* shown;
        bool enabled;
    } cases[] = {{{0, 1, 2}, "Show together", true}, {{1}, "Show one by one", true}, {{0}, "Show together", false}};
    for (const auto& c : cases) {
        model.setPickedWords(c.picked);
        ScreenHarness::settle();
        CapsuleButton* button = bar()->button(QString::fromUtf8(c.shown));
        ASSERT_TRUE(button) << c.shown;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.shown;
    }
    // With two lines at a time there is no screen button.
    EXPECT_FALSE(bar()->button(QStringLiteral("New screen")));
    // The last case left word 0 picked, so Cancel has a pick to clear here.
    click(bar()->button(QStringLiteral("Cancel")));
    EXPECT_TRUE(model.pickedWords().empty());
    EXPECT_EQ(bar()->state(), WordTimingBar::State::wordTiming);
}

TEST_F(TimingSectionTest, TapAlongStopsWithoutAStep)
{
    openEditor(document({caption("one two three", 1, 3)}));
    ASSERT_TRUE(bar()->button(QStringLiteral("Time words by signing along")));
    // Tap-along under way (started without a play, which would end it on its own).
    model.setTapAlong(TapAlong{.line = 0, .next = 0, .work = model.document().captions()});
    ScreenHarness::settle();
    ASSERT_EQ(bar()->state(), WordTimingBar::State::tapping);
    // The button names the word that `next` points at: index 0 of "one two three" is "one".
    EXPECT_TRUE(bar()->button(QStringLiteral("Tap: one")));
    click(bar()->button(QStringLiteral("Stop")));
    // Stopped before the first tap, the tap-along ends and leaves nothing on the undo stack.
    EXPECT_FALSE(model.tapAlong());
    EXPECT_TRUE(stepNames().isEmpty());
}

TEST_F(TimingSectionTest, PlayButtonsOnlyInAdvancedModeAndTheSplitPanelAlone)
{
    openEditor(document({caption("one two", 0.3, 2)}), 100, false);
    // The row of play buttons is looked for below the timeline's own parent, the part of the
    // screen that holds them both.
    auto* section = view->findChild<EditorTimeline*>()->parentWidget();
    EXPECT_FALSE(section->findChild<PlayButtonRow*>()->isVisible());

    openEditor(document({caption("one two", 0.3, 2)}), 100, true);
    // Looked up again because the editor has been opened a second time, now with the last argument
    // true for advanced mode.
    PlayButtonRow* buttons = view->findChild<PlayButtonRow*>();
    ASSERT_TRUE(buttons->isVisible());
    // "one two" has two words, so the split action is enabled and the click opens the panel. The
    // panel then stands alone: timeline, play buttons and word row must all be hidden.
    click(bar()->findChild<CaptionActions*>()->split());
    EXPECT_TRUE(view->findChild<SplitPanel*>()->isVisible());
    EXPECT_FALSE(view->findChild<EditorTimeline*>()->isVisible());
    EXPECT_FALSE(buttons->isVisible());
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(TimingSectionTest, ANarrowRowShowsTheActionsAsSymbols)
{
    Captions captions = document({caption("one", 1, 3)});
    captions.wordTimed = false;
    openEditor(captions);
    EXPECT_TRUE(actions()->labelled());
    ScreenHarness::saveScreen(*view, QStringLiteral("editor-timing"), QStringLiteral("wide"));
    // Resizes the row directly, without the window's layout. No settling follows, so the change
    // from words to symbols has to happen within the resize itself.
    actions()->resize(actions()->minimumSizeHint());
    EXPECT_FALSE(actions()->labelled());
    // Without its label, the button has only the tool tip to tell the user what it does and which
    // key does the same.
    EXPECT_EQ(actions()->split()->toolTip(),
              QStringLiteral("Split at the red line, or pick the word when the red line is outside the caption (Ctrl+D)"));
}

// Nothing in the split panel takes the keyboard: its keys answer from the
// moment it shows, and a split by any path closes it.
TEST_F(TimingSectionTest, TheSplitPanelAnswersItsKeysAndClosesAfterAnySplit)
{
    // `steps` lists the undo steps expected after the key; an empty list means that the key closed
    // the panel and left the document alone.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList steps;
    };
    const Case cases[] = {
        {"Return splits", Qt::Key_Return, {}, {"Split Caption"}},
        {"Escape cancels", Qt::Key_Escape, {}, {}},
        {"Ctrl+D splits at the playhead", Qt::Key_D, Qt::ControlModifier, {"Split Caption"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh document because two of the three split it, and the stack is
        // cleared so that only the steps of this case are compared.
        openEditor(document({caption("one two three four", 1, 5), caption("five six", 6, 8)}), 100, true);
        stack.clear();
        click(actions()->split());
        auto* panel = view->findChild<SplitPanel*>();
        ASSERT_TRUE(panel->isVisible());
        ScreenHarness::saveScreen(*view, QStringLiteral("editor-split"), QStringLiteral("opened"));
        // The key goes to the widget that really has the keyboard after the click. Sending it
        // straight to the panel would pass even if the panel never received keys in use.
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_NE(keyboard, nullptr);
        key(keyboard, c.key, c.modifiers);
        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_FALSE(model.splitting());
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(view->findChild<EditorTimeline*>()->isVisible());
    }
}

// While the split panel shows, Return and Escape in a field the user types
// in stay that field's own: they neither split nor close the panel.
TEST_F(TimingSectionTest, TheSplitPanelLeavesReturnAndEscapeToAField)
{
    // `firstText` and `firstEnd` describe the first caption after the key, which shows whether the
    // field applied or dropped what was typed.
    struct Case {
        const char* name;
        bool inBox;  // else the End field
        Qt::Key key;
        QStringList steps;
        QString firstText;
        double firstEnd;
    };
    // Return turns the end from 5 into 4.5 as one "Change End" step. Escape drops the typed text,
    // so there is no step and both text and end stay as they were.
    const Case cases[] = {
        {"Return in a time field applies the time", false, Qt::Key_Return, {"Change End"}, "one two three four", 4.5},
        {"Escape in the caption box throws the typing away", true, Qt::Key_Escape, {}, "one two three four", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor(document({caption("one two three four", 1, 5), caption("five six", 6, 8)}), 100, true);
        stack.clear();
        click(actions()->split());
        auto* panel = view->findChild<SplitPanel*>();
        ASSERT_TRUE(panel->isVisible());
        if (c.inBox) {
            typeOver(QStringLiteral("typed"));
            key(box(), c.key);
            // After Escape the draft is the caption's stored text again and no field has the
            // focus.
            EXPECT_EQ(view->draft(), c.firstText);
            EXPECT_EQ(view->focus(), std::nullopt);
        } else {
            QLineEdit* end = field(CaptionBox::TimeField::end);
            QTest::mouseClick(end, Qt::LeftButton);
            // Everything is selected first so that the typed digits replace the old time and are
            // not added to it.
            end->selectAll();
            QTest::keyClicks(end, QStringLiteral("4.5"));
            key(end, c.key);
        }
        EXPECT_EQ(stepNames(), c.steps);
        // A split would have made three captions out of the two.
        EXPECT_EQ(model.document().lines().size(), 2u);
        EXPECT_EQ(model.document().lines()[0].text, c.firstText);
        EXPECT_NEAR(model.document().lines()[0].end, c.firstEnd, 0.01);
        // The value is the index of the caption being split: 0 is the first caption and means that
        // splitting is still on, unlike the empty value after the panel closes.
        EXPECT_EQ(model.splitting(), 0);
        EXPECT_TRUE(panel->isVisible());
    }
}

// The title row and the word buttons stand 10 apart, however much room the
// timing card gives the panel.
TEST_F(TimingSectionTest, TheSplitPanelKeepsItsSpacing)
{
    openEditor(document({caption("one two three four", 1, 5)}), 100, true);
    click(actions()->split());
    auto* panel = view->findChild<SplitPanel*>();
    ASSERT_TRUE(panel->isVisible());
    // Stays at -1 when no label matches, so the check after the loop fails before a distance is
    // measured from a row that was not found.
    int titleRowBottom = -1;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        // The title and the hint share the row but may differ in height, so the lower of their
        // bottom edges counts.
        if (label->text() == QStringLiteral("Split caption 1") || label->text().startsWith(QStringLiteral("Click")))
            titleRowBottom = std::max(titleRowBottom, label->mapTo(panel, QPoint(0, label->height())).y());
    }
    ASSERT_GE(titleRowBottom, 0);
    // The buttons' parent is the area that holds them all. Taking the first one needs a caption
    // with words, which the document above provides.
    const QWidget* words = panel->findChildren<SplitWordButton*>().first()->parentWidget();
    // Both edges are mapped into the panel's coordinates, so the distance holds however deeply the
    // widgets are nested.
    EXPECT_EQ(words->mapTo(panel, QPoint(0, 0)).y() - titleRowBottom, 10);
}

}  // namespace
