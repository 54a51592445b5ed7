/*
 * Checks the editor's keyboard shortcuts twice: first the shortcut table alone, without a screen,
 * then real key presses on an open editor. The table test goes through the combinations of field
 * focus, splitting and tap-along and counts the enabled entries for each key. The screen test
 * walks a list of cases, each with a focus, a mode, a key and a check. For each one it resets the
 * model, shows the editor, enters the state, types a text if there is one, presses the key and
 * runs the check.
 */
#include "editor_screen_fixture.h"

#include "ui/editor/editor_shortcuts.h"
#include "ui/editor/list/find_bar.h"

#include <QMap>

namespace {

using ScreenHarness::settle;
using Group = EditorShortcuts::Group;

// Three captions: "one two" 1–3, "three four" 5–7, "five six" 9–11.
Captions threeCaptions()
{
    // Captions count from 0 in the model, so select(1) means "three four". The gaps of 2 s leave
    // room to move either of its edges without meeting a neighbour.
    return document({caption("one two", 1, 3), caption("three four", 5, 7), caption("five six", 9, 11)});
}

TEST(EditorShortcutTable, NoKeyHasTwoEnabledShortcutsInAnyState)
{
    for (const bool field : {false, true}) {
        for (const bool split : {false, true}) {
            for (const bool tap : {false, true}) {
                // Counted by key text, so entries of different groups that share a key add up in
                // one number.
                QMap<QString, int> enabled;
                for (const EditorShortcuts::Key& key : EditorShortcuts::table()) {
                    // The third argument is true for splitting and for tap-along alike, and the
                    // last one tells them apart. With tap on, the value of split therefore makes
                    // no difference, and the eight rounds give six different calls.
                    if (EditorShortcuts::isEnabled(key.group, field, split || tap, tap))
                        ++enabled[key.key.toString()];
                }
                SCOPED_TRACE(testing::Message() << "field " << field << " split " << split << " tap " << tap);
                // The map holds only keys that were counted at least once, so a key that is off in
                // this state passes, and one with two enabled entries shows up as 2.
                for (auto it = enabled.cbegin(); it != enabled.cend(); ++it)
                    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
                // Space taps during tap-along, and plays only while nothing else holds it.
                EXPECT_EQ(enabled.value(QStringLiteral("Space")), tap || (!field && !split) ? 1 : 0);
            }
        }
    }
}

// The screen with the three captions, the second selected and the playhead
// at 6 s, inside it.
class EditorKeys : public EditorScreenTest {
protected:
    enum class Focus { screen, text, find };
    enum class Mode { none, split, tap };

    void SetUp() override
    {
        openEditor(threeCaptions());
        model.select(1, false);
        model.playback().seek(6);
        settle();
    }

    // Both modes start on caption 1, the one that the tests select beforehand. The view has to
    // exist by now, because the focus goes to its widgets.
    void enter(Focus focus, Mode mode)
    {
        if (mode == Mode::split)
            model.setSplitting(1);
        // With next at 0 no word has been timed yet, and the work starts from the document's
        // present captions.
        if (mode == Mode::tap)
            model.setTapAlong(TapAlong{.line = 1, .next = 0, .work = model.document().captions()});
        // The find field gets no setFocus of its own: opening the bar has to put the focus there,
        // as the typed text and the key go to whichever widget has it.
        if (focus == Focus::text)
            box()->setFocus(Qt::MouseFocusReason);
        else if (focus == Focus::find)
            view->setShowFind(true);
        else
            view->setFocus(Qt::MouseFocusReason);
        settle();
    }

    // Sends only the first combination of the sequence, so a shortcut made of several strokes
    // would need more than this.
    void press(const QKeySequence& keys)
    {
        const QKeyCombination combination = keys[0];
        // The focused widget gets the key, as it would from a keyboard, so a text field can claim
        // it before the screen does. The view stands in when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        key(target, combination.key(), combination.keyboardModifiers());
    }
};

TEST_F(EditorKeys, KeysAnswerPerFocusSplitAndTapAlong)
{
    // The cases expect steps of 1/30 s: from 6 s, Right goes to about 6.033 and Alt+Left, ten
    // frames back, to about 5.667.
    const double frame = 1.0 / 30;
    struct Case {
        const char* name;
        Focus focus;
        Mode mode;
        QKeySequence keys;
        std::function<void()> check;
        // Typed into the focused field first.
        QString typed = {};
    };
    const Case cases[] = {
        {"X selects the next caption", Focus::screen, Mode::none, QKeySequence(Qt::Key_X),
         [this] { EXPECT_EQ(model.selection(), 2); }},
        {"Up selects the previous caption", Focus::screen, Mode::none, QKeySequence(Qt::Key_Up),
         [this] { EXPECT_EQ(model.selection(), 0); }},
        {"Right steps one frame", Focus::screen, Mode::none, QKeySequence(Qt::Key_Right),
         [this, frame] { EXPECT_DOUBLE_EQ(model.playback().playhead(), 6 + frame); }},
        {"Alt+Left steps ten frames back", Focus::screen, Mode::none, QKeySequence(Qt::ALT | Qt::Key_Left),
         [this, frame] { EXPECT_DOUBLE_EQ(model.playback().playhead(), 6 - 10 * frame); }},
        {"Ctrl+1 goes to the caption's start", Focus::screen, Mode::none, QKeySequence(Qt::CTRL | Qt::Key_1),
         [this] { EXPECT_DOUBLE_EQ(model.playback().playhead(), 5); }},
        {"Ctrl+2 goes to its last frame", Focus::screen, Mode::none, QKeySequence(Qt::CTRL | Qt::Key_2),
         [this, frame] { EXPECT_DOUBLE_EQ(model.playback().playhead(), 7 - frame); }},
        {"C starts the caption earlier", Focus::screen, Mode::none, QKeySequence(Qt::Key_C),
         [this] {
             // One named undo step, and the start moves by 0.2 s from 5 to 4.8.
             EXPECT_EQ(stepNames(), QStringList{"Change Start"});
             EXPECT_NEAR(model.document().lines()[1].start, 4.8, 1e-9);
         }},
        {"V ends the caption later", Focus::screen, Mode::none, QKeySequence(Qt::Key_V),
         [this] {
             EXPECT_EQ(stepNames(), QStringList{"Change End"});
             EXPECT_NEAR(model.document().lines()[1].end, 7.2, 1e-9);
         }},
        {"Shift+Delete deletes the caption", Focus::screen, Mode::none, QKeySequence(Qt::SHIFT | Qt::Key_Delete),
         [this] { EXPECT_EQ(stepNames(), QStringList{"Delete Caption"}); }},
        {"Return types in the caption box", Focus::screen, Mode::none, QKeySequence(Qt::Key_Return),
         [this] { EXPECT_EQ(view->focus(), EditorView::Field::text); }},
        {"Ctrl+F opens the find bar on its field", Focus::screen, Mode::none, QKeySequence(Qt::CTRL | Qt::Key_F),
         [this] {
             EXPECT_TRUE(view->showFind());
             EXPECT_EQ(view->focus(), EditorView::Field::find);
         }},
        {"Ctrl+L opens the Look popover", Focus::screen, Mode::none, QKeySequence(Qt::CTRL | Qt::Key_L),
         [this] { EXPECT_TRUE(view->showLook()); }},
        {"in the box, S types", Focus::text, Mode::none, QKeySequence(Qt::Key_S),
         [this] {
             EXPECT_EQ(view->draft(), QStringLiteral("three fours"));
             EXPECT_FALSE(model.playback().playing());
         }},
        {"in the box, X types and selects nothing", Focus::text, Mode::none, QKeySequence(Qt::Key_X),
         [this] { EXPECT_EQ(model.selection(), 1); }},
        {"in the box, Ctrl+3 commits the typing, then sets the start", Focus::text, Mode::none,
         QKeySequence(Qt::CTRL | Qt::Key_3),
         [this] {
             // The typed "s" must reach the document before the start moves from 5 to the playhead
             // at 6, and both together leave a single undo step.
             EXPECT_EQ(model.document().lines()[1].text, QStringLiteral("three fours"));
             EXPECT_NEAR(model.document().lines()[1].start, 6, 1e-9);
             EXPECT_EQ(stack.count(), 1);
         },
         QStringLiteral("s")},
        {"in the box, Ctrl+D commits the typing, then splits", Focus::text, Mode::none,
         QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] {
             // The split works on the text with the typed "s", so its second half is "fours" and
             // not "four".
             EXPECT_EQ(stepNames(), QStringList{"Split Caption"});
             EXPECT_EQ(lineTexts(model), (QStringList{"one two", "three", "fours", "five six"}));
         },
         QStringLiteral("s")},
        {"in the box, Ctrl+E zooms to the caption", Focus::text, Mode::none, QKeySequence(Qt::CTRL | Qt::Key_E),
         [this] { EXPECT_LT(model.timeline().span(), 30); }},
        {"in the find field, Space types", Focus::find, Mode::none, QKeySequence(Qt::Key_Space),
         [this] {
             EXPECT_EQ(view->findBar()->findField()->text(), QStringLiteral("five "));
             EXPECT_FALSE(model.playback().playing());
         },
         QStringLiteral("five")},
        {"in the find field, Ctrl+G finds the next match", Focus::find, Mode::none, QKeySequence(Qt::CTRL | Qt::Key_G),
         [this] { EXPECT_EQ(model.selection(), 2); }, QStringLiteral("five")},
        {"splitting, X does nothing", Focus::screen, Mode::split, QKeySequence(Qt::Key_X),
         [this] { EXPECT_EQ(model.selection(), 1); }},
        {"splitting, Shift+Backspace does nothing", Focus::screen, Mode::split,
         QKeySequence(Qt::SHIFT | Qt::Key_Backspace), [this] { EXPECT_TRUE(stepNames().isEmpty()); }},
        {"splitting, Ctrl+D still splits", Focus::screen, Mode::split, QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { EXPECT_EQ(stepNames(), QStringList{"Split Caption"}); }},
        {"tapping, Space times a word", Focus::screen, Mode::tap, QKeySequence(Qt::Key_Space),
         [this] {
             // Stops the case here if tap-along has ended, since the next line reads the optional.
             // "three four" has two words, so one tap leaves a word to go.
             ASSERT_TRUE(model.tapAlong());
             EXPECT_EQ(model.tapAlong()->next, 1);
         }},
        {"tapping, Left does nothing", Focus::screen, Mode::tap, QKeySequence(Qt::Key_Left),
         [this] { EXPECT_DOUBLE_EQ(model.playback().playhead(), 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh screen.
        stack.clear();
        // The model is the same for all cases, so a mode left over from the previous one would
        // change what the next key does.
        model.setTapAlong(std::nullopt);
        model.setSplitting(std::nullopt);
        open(threeCaptions());
        model.select(1, false);
        model.playback().seek(6);
        showEditor();
        enter(c.focus, c.mode);
        // The typing is still uncommitted when the shortcut arrives, which the cases about
        // committing it depend on.
        if (!c.typed.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), c.typed);
        press(c.keys);
        c.check();
    }
}

}  // namespace
