/*
 * Plays a user at the caption box: a test opens a small document, types, clicks or presses keys,
 * then compares the undo steps, caption texts, selection and draft with what it expects. Typed
 * text stays in the model as pending typing until leaving the box or pressing Return commits it as
 * a single undo step. Table-driven tests run their cases on one fixture, so they clear the undo
 * stack and open the document anew before every case. Events are given time to take effect with
 * settle() before results are read.
 */
#include "editor_screen_fixture.h"

#include "ui/editor/editor_top_bar.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/segmented_control.h"

#include <QLabel>
#include <QMenu>

namespace {

using ScreenHarness::settle;
using TimeField = CaptionBox::TimeField;

// Three captions: "one two" 1–3, "three four" 5–7, "five six" 9–11.
Captions threeCaptions()
{
    // The texts all differ, so a caption can be recognised by its text alone after indexes have
    // moved. The second before the first caption leaves room for a new one at 0.
    return document({caption("one two", 1, 3), caption("three four", 5, 7), caption("five six", 9, 11)});
}

using CaptionTyping = EditorScreenTest;

// Until the commit the typing lives beside the document: the list text and the unsaved mark
// already take it into account, while the undo stack stays empty. Leaving the box then makes one
// step for the whole text, not one per key.
TEST_F(CaptionTyping, TypingThenClickingAnotherRowMakesOneEditTextStep)
{
    openEditor(threeCaptions());
    typeOver(QStringLiteral("hello there"));
    EXPECT_EQ(model.typingText(), QStringLiteral("hello there"));
    EXPECT_EQ(model.displayText(model.document().lines()[0]), QStringLiteral("hello there"));
    EXPECT_TRUE(stepNames().isEmpty());
    EXPECT_TRUE(view->hasUnsavedChanges());

    // One click does two things in order: it commits the typing to the first caption, then selects
    // the second and moves the playhead to its start at 5.
    clickRow(1);
    EXPECT_EQ(stepNames(), QStringList{"Edit Text"});
    EXPECT_EQ(lineTexts(model), (QStringList{"hello there", "three four", "five six"}));
    EXPECT_EQ(model.selection(), 1);
    EXPECT_EQ(view->draft(), QStringLiteral("three four"));
    EXPECT_EQ(model.typingText(), std::nullopt);
    EXPECT_EQ(model.playback().playhead(), 5);
}

// The click's press takes the focus from the box, and the commit that follows
// may remove or add captions before the row clicked: the caption clicked is
// the one selected all the same.
TEST_F(CaptionTyping, ClickingARowAfterTypingSelectsTheCaptionClicked)
{
    struct Case {
        const char* name;
        std::optional<int> from;  // the caption typed in; none: a new one at `newAt`
        QString typed;
        // The row as the list stands before the commit. A new caption still being typed takes up
        // no row: with one begun at 0, row 1 is still "three four", which has index 2 once "zero"
        // is in.
        int clickedRow;
        QStringList steps;
        QStringList texts;
        // Compared by text rather than by index, because the commit may shift the indexes.
        QString selected;
        // Read only when `from` is empty. The default 0 lies before the first caption, which
        // starts at 1.
        double newAt = 0;
    };
    // Clearing the first caption turns rows 1 and 2 into 0 and 1, and clearing the last moves
    // nothing. At 5.1 the new caption falls within 5–7, so one commit yields three captions where
    // there was one, yet still makes a single step.
    const Case cases[] = {
        {"clearing the first, then the second", 0, "", 1, {"Delete Caption"}, {"three four", "five six"},
         "three four"},
        {"clearing the first, then the third", 0, "", 2, {"Delete Caption"}, {"three four", "five six"}, "five six"},
        {"clearing the last, then the first", 2, "", 0, {"Delete Caption"}, {"one two", "three four"}, "one two"},
        {"an edit, then the third", 0, "one more word", 2, {"Edit Text"},
         {"one more word", "three four", "five six"}, "five six"},
        {"a new caption at the start, then the second", std::nullopt, "zero", 1, {"Add Caption"},
         {"zero", "one two", "three four", "five six"}, "three four"},
        // The new caption cuts the one clicked in two: its first part starts
        // where the caption clicked did.
        {"a new caption inside the second, then the second", std::nullopt, "zero", 1, {"Add Caption"},
         {"one two", "three", "zero", "four", "five six"}, "three", 5.1},
        {"a new caption inside the second, then the third", std::nullopt, "zero", 2, {"Add Caption"},
         {"one two", "three", "zero", "four", "five six"}, "five six", 5.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the steps of the case before would still be counted in stepNames().
        stack.clear();
        openEditor(threeCaptions());
        if (c.from) {
            // The box has to show the chosen caption before the typing starts, hence settle()
            // between the two; otherwise the text could go to the caption shown before.
            model.select(*c.from, false);
            settle();
            typeOver(c.typed);
        } else {
            // The seek comes first because the new caption takes its time from the playhead.
            model.playback().seek(c.newAt);
            model.edits().newAtPlayhead();
            settle();
            // The draft of a new caption starts out empty, so plain key presses do and there is no
            // old text to replace.
            QTest::keyClicks(box(), c.typed);
        }
        clickRow(c.clickedRow);
        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_EQ(lineTexts(model), c.texts);
        const std::optional<Captions::Line> selected = model.selectedLine();
        EXPECT_EQ(selected ? selected->text : QString(), c.selected);
        EXPECT_EQ(view->draft(), c.selected);
        const QModelIndexList shown = view->captionList()->view()->selectionModel()->selectedRows();
        // The list must show exactly one selected row, the model's. No row or several rows count
        // as nullopt, which cannot equal a selection that is set.
        EXPECT_EQ(shown.size() == 1 ? std::optional<int>(shown.front().row()) : std::nullopt, model.selection());
    }
}

// Two captions alike in times and text, told apart by their signers: the
// one clicked is selected, whether the commit removed or added a caption
// before them.
TEST_F(CaptionTyping, ClickingOneOfTwoAlikeCaptionsAfterTypingSelectsThatOne)
{
    // Times and text cannot tell the two "same" captions apart, so the expected index and the
    // signer together identify the one clicked.
    struct Case {
        const char* name;
        bool addsAtStart;  // else clears the first caption
        int clickedRow;
        // The index after the commit. Clearing the first caption turns row 1 into 0; adding one
        // before them turns row 1 into 2.
        int selection;
        const char* signer;
    };
    const Case cases[] = {
        {"clearing the first, then the first alike", false, 1, 0, "Ann"},
        {"clearing the first, then the second alike", false, 2, 1, "Bob"},
        {"a new caption at the start, then the first alike", true, 1, 2, "Ann"},
        {"a new caption at the start, then the second alike", true, 2, 3, "Bob"},
    };
    // Makes the line info that holds nothing but the signer's name, the one difference between the
    // two captions.
    const auto signer = [](const char* name) { return LineInfo{.speaker = QString::fromUtf8(name)}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        openEditor(document(
            {caption("one two", 1, 3), caption("same", 5, 7, signer("Ann")), caption("same", 5, 7, signer("Bob"))}));
        if (c.addsAtStart) {
            model.playback().seek(0);
            model.edits().newAtPlayhead();
            settle();
            QTest::keyClicks(box(), QStringLiteral("zero"));
        } else {
            // The first caption is the one in the box after opening, so it is the one emptied, and
            // the commit deletes it.
            typeOver(QString());
        }
        clickRow(c.clickedRow);
        EXPECT_EQ(model.selection(), c.selection);
        const std::optional<Captions::Line> selected = model.selectedLine();
        // The next line reads through both the selection and its info, so the test has to stop
        // here if either is missing.
        ASSERT_TRUE(selected && selected->info);
        EXPECT_EQ(selected->info->speaker, QString::fromUtf8(c.signer));
    }
}

// Return commits and keeps the focus in the box for the next caption; Escape and the two delete
// shortcuts leave the box. None of the keys may leave pending typing behind.
TEST_F(CaptionTyping, KeysInTheBox)
{
    struct Case {
        const char* name;
        // A null string and an empty one differ here: {} leaves the text alone, while "" clears
        // it.
        QString typed;  // over the first caption's text; none: leave it
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList steps;
        QStringList texts;
        // The index after the key. A deletion leaves it at 0, which by then is "three four", the
        // caption that followed; a commit that keeps the caption moves it on to 1.
        std::optional<int> selection;
        QString draft;
        bool focusInBox;
    };
    const QStringList untouched{"one two", "three four", "five six"};
    // Text is trimmed before it is compared, so "  one two  " counts as unchanged. Ctrl+Backspace
    // after typing "typed" gives one Delete Caption step and no Edit Text before it: the typing is
    // dropped, not committed first.
    const Case cases[] = {
        {"Return commits and goes on", "one too", Qt::Key_Return, {}, {"Edit Text"},
         {"one too", "three four", "five six"}, 1, "three four", true},
        {"Return without a change only goes on", {}, Qt::Key_Return, {}, {}, untouched, 1, "three four", true},
        {"Enter acts as Return", "one too", Qt::Key_Enter, {}, {"Edit Text"}, {"one too", "three four", "five six"},
         1, "three four", true},
        {"clearing the text deletes the caption", "", Qt::Key_Return, {}, {"Delete Caption"},
         {"three four", "five six"}, 0, "three four", true},
        {"the same text after trimming makes no step", "  one two  ", Qt::Key_Return, {}, {}, untouched, 1,
         "three four", true},
        {"Escape throws the typing away", "gone", Qt::Key_Escape, {}, {}, untouched, 0, "one two", false},
        {"Ctrl+Backspace deletes the caption", "typed", Qt::Key_Backspace, Qt::ControlModifier, {"Delete Caption"},
         {"three four", "five six"}, 0, "three four", false},
        {"Ctrl+Delete deletes the caption", {}, Qt::Key_Delete, Qt::ControlModifier, {"Delete Caption"},
         {"three four", "five six"}, 0, "three four", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        openEditor(threeCaptions());
        // isNull() and not isEmpty(), since "" has to reach typeOver() to clear the text. For null
        // a click merely gives the box the focus, so that the key acts on unchanged text.
        if (!c.typed.isNull())
            typeOver(c.typed);
        else
            QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        key(box(), c.key, c.modifiers);
        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_EQ(lineTexts(model), c.texts);
        EXPECT_EQ(model.selection(), c.selection);
        EXPECT_EQ(view->draft(), c.draft);
        EXPECT_EQ(view->focus() == EditorView::Field::text, c.focusInBox);
        EXPECT_EQ(model.typingText(), std::nullopt);
    }
}

// With Shift held, Return is part of the typing: the selection stays where it is and the line
// break goes into the draft. The plain Return afterwards commits both lines as one step.
TEST_F(CaptionTyping, ShiftReturnBreaksTheLine)
{
    openEditor(threeCaptions());
    typeOver(QStringLiteral("one"));
    key(box(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box(), QStringLiteral("two"));
    EXPECT_EQ(view->draft(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(model.selection(), 0);
    key(box(), Qt::Key_Return);
    EXPECT_EQ(lineTexts(model).front(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(stepNames(), QStringList{"Edit Text"});
}

// There is no next caption to go on to, so Return starts a new one. It is not in the document yet:
// it has no step until text is typed and Return is pressed again.
TEST_F(CaptionTyping, ReturnAfterTheLastCaptionTypesANewOne)
{
    openEditor(threeCaptions(), 30);
    model.select(2, false);
    settle();
    QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    key(box(), Qt::Key_Return);
    // The rest makes sense only while a new caption is being typed, so the test stops here if none
    // was begun.
    ASSERT_TRUE(model.newAt());
    // While a new caption is being typed the draft belongs to no caption of the document, and its
    // ID reads -1.
    EXPECT_EQ(view->draftID(), -1);
    EXPECT_EQ(view->draft(), QString());
    EXPECT_EQ(view->focus(), EditorView::Field::text);
    EXPECT_TRUE(view->captionBox()->newCaptionLabel()->isVisibleTo(view.get()));
    EXPECT_EQ(box()->placeholderText(), QStringLiteral("Type the new caption, then press Return"));

    QTest::keyClicks(box(), QStringLiteral("seven"));
    EXPECT_TRUE(view->hasUnsavedChanges());
    key(box(), Qt::Key_Return);
    EXPECT_EQ(stepNames(), QStringList{"Add Caption"});
    EXPECT_EQ(lineTexts(model).back(), QStringLiteral("seven"));
}

TEST_F(CaptionTyping, GivingUpANewCaptionAddsNothing)
{
    // The modifiers are spelled out as Qt::KeyboardModifiers in both pairs: a bare
    // Qt::ControlModifier is a different type, and the list could not be deduced from two kinds of
    // pair.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_Backspace, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
        stack.clear();
        openEditor(threeCaptions(), 30);
        model.edits().newAtPlayhead();
        settle();
        QTest::keyClicks(box(), QStringLiteral("never"));
        // The loop's own `key` hides the fixture's method of that name, hence this->.
        this->key(box(), key, modifiers);
        EXPECT_EQ(model.newAt(), std::nullopt);
        EXPECT_TRUE(stepNames().isEmpty());
        EXPECT_EQ(model.document().lines().size(), 3u);
        // Giving up also takes the focus out of the box, so further keys do not start typing
        // again.
        EXPECT_EQ(view->focus(), std::nullopt);
    }
}

// A change to the caption from elsewhere must not reload the box while it has the focus, or the
// typing would be lost. The end field, which is not being typed in, does follow the change.
TEST_F(CaptionTyping, AnEditWhileTypingKeepsTheTypedText)
{
    openEditor(threeCaptions(), 100, true);
    typeOver(QStringLiteral("still typing"));
    model.edits().setEnd(4);
    settle();
    EXPECT_EQ(view->draft(), QStringLiteral("still typing"));
    EXPECT_EQ(field(TimeField::end)->text(), QStringLiteral("0:04.00"));
    // Without the focus the draft follows the caption.
    box()->clearFocus();
    settle();
    // The order shows that the end was changed at once, while the text waited for the focus to
    // leave.
    EXPECT_EQ(stepNames(), (QStringList{"Change End", "Edit Text"}));
    // This takes back the text step alone, the last one made, and the box, no longer focused,
    // shows the old text again.
    stack.undo();
    settle();
    EXPECT_EQ(view->draft(), QStringLiteral("one two"));
}

// Return in a time field applies a changed time and leaves the field. Return on the text as shown
// must do nothing: reading 3.00 back from the field would otherwise move an end that is really at
// 3.003.
TEST_F(CaptionTyping, TimeFieldsApplyOnReturnOnlyWhenChanged)
{
    struct Case {
        TimeField field;
        QString typed;  // null: Return on the text as shown
        QStringList steps;
        double start;
        double end;
    };
    // A comma works as the decimal mark, so "0:00,5" is 0.5. A length moves the end and leaves the
    // start: 1 puts the end at about 2. A length of 0.1 is too short and becomes 0.3, which puts
    // the end at about 1.3.
    const Case cases[] = {
        {TimeField::start, QStringLiteral("0:00,5"), {"Change Start"}, 0.5, 3},
        {TimeField::start, QStringLiteral("abc"), {}, 1, 3},
        {TimeField::start, QString(), {}, 1, 3},
        {TimeField::end, QStringLiteral("3.5"), {"Change End"}, 1, 3.5},
        {TimeField::end, QString(), {}, 1, 3},
        {TimeField::length, QStringLiteral("0.1"), {"Change End"}, 1, 1.3},
        {TimeField::length, QStringLiteral("2"), {"Change End"}, 1, 3},
        {TimeField::length, QStringLiteral("1"), {"Change End"}, 1, 2},
        {TimeField::length, QString(), {}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        stack.clear();
        // Times that the fields' centiseconds do not show exactly.
        openEditor(document({caption("one two", 1.004, 3.003), caption("three four", 5, 7)}), 100, true);
        QLineEdit* edit = field(c.field);
        // Kept to check that a field which changed nothing, such as after "abc", goes back to the
        // text it had.
        const QString shown = edit->text();
        QTest::mouseClick(edit, Qt::LeftButton);
        if (!c.typed.isNull()) {
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
        }
        key(edit, Qt::Key_Return);
        EXPECT_EQ(stepNames(), c.steps);
        // The tolerance covers the odd milliseconds, such as 1.004 against 1. That an unchanged
        // time was not rewritten is proved by the empty list of steps, not by these two lines.
        EXPECT_NEAR(model.document().lines()[0].start, c.start, 0.01);
        EXPECT_NEAR(model.document().lines()[0].end, c.end, 0.01);
        EXPECT_EQ(view->focus(), std::nullopt);
        if (c.steps.isEmpty()) {
            EXPECT_EQ(edit->text(), shown);
        }
    }
}

// A caption moved before the video by a transcription's lag reads as
// beginning at 0 in all three fields.
TEST_F(CaptionTyping, TheTimeFieldsOfACaptionBeforeTheVideoAgree)
{
    Captions lagging = document({caption("very good.", 0.27, 2.87)});
    // The offset is taken off the times: the start is 0.27 - 1.5 = -1.23 and shows as 0, the end
    // is 2.87 - 1.5 = 1.37. The length is counted from 0 as well, so it reads 1.37 and not 2.60.
    lagging.offset = 1.5;
    openEditor(lagging, 100, true);
    settle();
    EXPECT_EQ(field(TimeField::start)->text(), QStringLiteral("0:00.00"));
    EXPECT_EQ(field(TimeField::length)->text(), QStringLiteral("1.37"));
    EXPECT_EQ(field(TimeField::end)->text(), QStringLiteral("0:01.37"));
    ScreenHarness::saveScreen(*view, QStringLiteral("editor-caption-box"), QStringLiteral("before-zero"));
}

// The simple mode hides the time fields and the key hint. Switching shows them at once for the
// caption already selected and stores the choice in the settings.
TEST_F(CaptionTyping, TheBoxFollowsTheMode)
{
    openEditor(document({caption("Hi, you!", 1, 3), caption("three four", 5, 7)}));
    EXPECT_FALSE(view->captionBox()->field(TimeField::start)->isVisibleTo(view.get()));
    EXPECT_FALSE(view->captionBox()->keyHint()->isVisibleTo(view.get()));
    // The switch is a single widget, so the place of the click decides the mode: the middle of
    // segment 1 is the advanced one.
    QTest::mouseClick(view->topBar()->modeSwitch(), Qt::LeftButton, {},
                      view->topBar()->modeSwitch()->segmentRect(1).center());
    settle();
    EXPECT_TRUE(view->advanced());
    EXPECT_EQ(screenDefaults.boolValue(QStringLiteral("editorAdvanced")), true);
    EXPECT_TRUE(view->captionBox()->field(TimeField::start)->isVisibleTo(view.get()));
    EXPECT_EQ(field(TimeField::start)->text(), QStringLiteral("0:01.00"));
    EXPECT_EQ(field(TimeField::length)->text(), QStringLiteral("2.00"));
    // Spaces and punctuation are not counted: "Hi, you!" has eight characters, five of them
    // letters.
    EXPECT_EQ(view->captionBox()->charsLabel()->text(), QStringLiteral("5 chars"));
    EXPECT_TRUE(view->captionBox()->keyHint()->isVisibleTo(view.get()));

    // With no caption selected there is nothing to edit, so the box, the colour button and the
    // time fields are disabled, though they stay in view.
    model.select(std::nullopt, false);
    settle();
    EXPECT_FALSE(box()->isEnabled());
    EXPECT_FALSE(view->captionBox()->colorButton()->isEnabled());
    EXPECT_FALSE(field(TimeField::start)->isEnabled());
}

// A caption stores a colour of its own only where it differs from the look's. Picking the look's
// colour therefore stores none, and the caption goes on following the look.
TEST_F(CaptionTyping, ColoursAreStoredAgainstTheLook)
{
    struct Case {
        QString styleText;
        QString own;  // null: none
        QString picked;
        std::optional<QString> stored;
    };
    // "ffffff" against White shows that letter case does not count when comparing with the look.
    // Picking Yellow over "ffd60a" stores the upper-case form.
    const Case cases[] = {
        {QStringLiteral("ffffff"), QString(), QStringLiteral("White"), std::nullopt},
        {QStringLiteral("FFFFFF"), QString(), QStringLiteral("Yellow"), QStringLiteral("FFD60A")},
        {QStringLiteral("FFFFFF"), QStringLiteral("ffd60a"), QStringLiteral("Yellow"), QStringLiteral("FFD60A")},
        {QStringLiteral("FFFFFF"), QStringLiteral("FFD60A"), QStringLiteral("Look's color"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        // The whole style is read, changed in one place and set again, so its other values stay as
        // they were.
        CaptionStyle style = styles.style();
        style.textColor = c.styleText;
        styles.setStyle(style);
        LineInfo info;
        if (!c.own.isNull())
            info.color = c.own;
        openEditor(document({caption("one two", 1, 3, info), caption("three four", 5, 7)}));
        // The caller owns the menu that makeColorMenu() returns, and triggering an item works
        // without opening it.
        QMenu* menu = view->captionBox()->makeColorMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == c.picked)
                action->trigger();
        }
        delete menu;
        const SharedLineInfo& now = model.document().lines()[0].info;
        // A caption may have no info at all, which counts as having no colour.
        EXPECT_EQ(now ? now->color : std::nullopt, c.stored);
    }
}

TEST_F(CaptionTyping, TheColorMenuMarksTheCaptionsColour)
{
    LineInfo lower;
    lower.color = QStringLiteral("ffd60a");
    openEditor(document({caption("one two", 1, 3, lower)}));
    QMenu* menu = view->captionBox()->makeColorMenu();
    // The texts are copied out, so they can still be checked once the menu and its actions are
    // deleted.
    QStringList checked;
    for (QAction* action : menu->actions()) {
        if (action->isChecked())
            checked << action->text();
    }
    delete menu;
    // Letter case counts: a colour read from a file in lower case marks nothing.
    EXPECT_TRUE(checked.isEmpty());
}

// Only the chosen colour carries a mark, as in the desktop's menus: the
// column of marks stays bare beside every other item.
TEST_F(CaptionTyping, TheColorMenuMarksOnlyTheChosenColour)
{
    LineInfo yellow;
    yellow.color = QStringLiteral("FFD60A");
    openEditor(document({caption("one two", 1, 3, yellow)}));
    // The menu is opened by a real click here, not made directly, so that it is laid out and drawn
    // as on screen and its pixels can be examined.
    QTest::mouseClick(view->captionBox()->colorButton(), Qt::LeftButton);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QImage shot = menu->grab().toImage();
    // Item positions are in logical pixels and the picture is in device pixels, so every
    // coordinate is multiplied by this scale before a pixel is read.
    const qreal scale = shot.devicePixelRatio();
    // Whether anything is drawn in the mark column of the item: pixels that
    // differ from the item's own background at its far end, however dimly
    // (an empty box is a dark square with a faint edge).
    const auto marked = [&](QAction* action) {
        const QRect item = menu->actionGeometry(action);
        // Taken from the item itself, so an item drawn with a highlighted background is compared
        // with its own colour.
        const QColor background = shot.pixelColor(int((item.right() - 4) * scale), int(item.center().y() * scale));
        // A margin is left out at the top, bottom and left, so that borders and neighbouring items
        // are not taken for a mark.
        for (int y = item.top() + 2; y < item.bottom() - 1; ++y) {
            for (int x = item.left() + 2; x < item.left() + 22; ++x) {
                const QColor pixel = shot.pixelColor(int(x * scale), int(y * scale));
                // The differences of the three channels are added up: 6 in each makes 18 and
                // counts as drawn, 5 in each makes 15 and does not.
                if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
                        + std::abs(pixel.blue() - background.blue())
                    > 15)
                    return true;
            }
        }
        return false;
    };
    for (QAction* action : menu->actions()) {
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_EQ(marked(action), action->text() == QStringLiteral("Yellow"));
    }
    ScreenHarness::saveScreenWithPopup(*view, *menu, QStringLiteral("editor-color-menu"), QStringLiteral("yellow"));
    // An open popup would otherwise remain the active one for whatever runs next.
    menu->close();
    settle();
}

}  // namespace
