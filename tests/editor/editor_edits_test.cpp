/*
 * Checks the edits, selection and splitting of the editor model. A test opens a small document,
 * usually the three captions below, selects a caption or places the playhead, runs one edit
 * through edits() and reads back the lines, the selection or the undo stack. Opening comes first,
 * since selection and playhead refer to the opened document. In this namespace EditorEdits names
 * the fixture, so the class of that name is written ::EditorEdits.
 */
#include "editor_fixture.h"

namespace {

using EditorEdits = EditorTest;

// Three captions: "one two three" 0–1.5, "four five" 2–3.5 and "six" 4–5.5.
Captions threeCaptions()
{
    // Only the first caption has a signer and a colour, which the signer tests rely on. Counted
    // over the whole document, its words are 0 to 2, "four" and "five" are 3 and 4, and "six" is
    // 5.
    return document({caption("one two three", 0, 1.5, LineInfo{.color = QStringLiteral("FF0000"), .speaker = QStringLiteral("Ana")}),
                     caption("four five", 2, 3.5), caption("six", 4, 5.5)});
}

TEST_F(EditorEdits, EveryEditIsOneStepUnderItsName)
{
    struct Case {
        const char* action;
        std::function<void(EditorModel&)> edit;
    };
    // Caption 1, "four five", is selected before each edit, so edits without an index act on it.
    // Committing a text of nothing but white space counts as a deletion and takes that name.
    const Case cases[] = {
        {"Edit Text", [](EditorModel& m) { m.edits().commitText(1, QStringLiteral("four and five")); }},
        {"Delete Caption", [](EditorModel& m) { m.edits().commitText(1, QStringLiteral(" \n ")); }},
        {"Delete Caption", [](EditorModel& m) { m.edits().deleteSelected(); }},
        {"Add Caption", [](EditorModel& m) { m.playback().seek(7); m.edits().newAtPlayhead(); m.edits().addCaption(QStringLiteral("seven")); }},
        {"Change Start", [](EditorModel& m) { m.edits().setStart(1.8); }},
        {"Change Start", [](EditorModel& m) { m.edits().nudgeStart(-1); }},
        {"Change End", [](EditorModel& m) { m.edits().setEnd(3.8); }},
        {"Change End", [](EditorModel& m) { m.edits().setLength(1); }},
        {"Change End", [](EditorModel& m) { m.edits().nudgeEnd(+1); }},
        {"Change Color", [](EditorModel& m) { m.edits().setColor(QStringLiteral("00FF00")); }},
        {"Change Signer", [](EditorModel& m) { m.edits().setSigner(QStringLiteral("Ben")); }},
        {"Change Signer Color",
         [](EditorModel& m) { m.edits().setSignerColor(QStringLiteral("Change Signer Color"), QStringLiteral("Ana"), QStringLiteral("0000FF")); }},
        {"Shift Times", [](EditorModel& m) { m.edits().shiftTimes(::EditorEdits::ShiftScope::all, 1); }},
        {"Split Caption", [](EditorModel& m) { m.edits().splitAtPlayhead(); }},
        {"Split Caption", [](EditorModel& m) { m.edits().finishSplit(1, 1); }},
        {"Join Captions", [](EditorModel& m) { m.edits().joinWithNext(); }},
        {"Move Caption", [](EditorModel& m) { m.edits().commitDrag(1, QStringLiteral("Move Caption"), 2.2, 3.7); }},
        {"Move Captions", [](EditorModel& m) { m.edits().setPosition(QStringLiteral("Move Captions"), Captions::Position::top, std::nullopt); }},
        {"Hide Names", [](EditorModel& m) { m.edits().setShowNames(QStringLiteral("Hide Names"), false); }},
    };
    for (const Case& c : cases) {
        const Captions before = threeCaptions();
        open(before);
        // Leaves the stack empty, so the count of 1 below can come from the edit alone.
        stack.clear();
        model.select(1, false);

        c.edit(model);

        EXPECT_EQ(stack.count(), 1) << c.action;
        EXPECT_EQ(stack.undoText(), QString::fromLatin1(c.action));
        EXPECT_TRUE(model.document().dirty()) << c.action;
        // The undo is compared with the whole document, so an edit that also touched a neighbour's
        // times or info has to put those back too.
        stack.undo();
        EXPECT_EQ(model.document().captions(), before) << c.action;
    }
}

TEST_F(EditorEdits, SelectionMovesAndClears)
{
    open(threeCaptions());
    // The second argument decides whether the playhead follows: with true it goes to the caption's
    // start, 2 s here.
    model.select(1, true);
    EXPECT_EQ(model.selection(), 1);
    EXPECT_EQ(model.playback().playhead(), 2);
    // An index past the last caption clears the selection instead of settling on the nearest one.
    model.select(7, true);
    EXPECT_EQ(model.selection(), std::nullopt);

    struct Case {
        double time;
        std::optional<int> expected;
    };
    // The last caption that has started is chosen: 3.9 lies in the gap after 3.5 and still gives
    // caption 1. A time before the first caption gives the first, and 20 gives the last.
    for (const Case c : {Case{2.001, 1}, Case{3.9, 1}, Case{-1, 0}, Case{20, 2}}) {
        model.selectAt(c.time);
        EXPECT_EQ(model.selection(), c.expected) << c.time;
    }
}

TEST_F(EditorEdits, AdjacentSelectionFromTheSelectionOrThePlayhead)
{
    struct Case {
        std::optional<int> selected;
        double playhead;
        int step;
        int expected;
    };
    // With a selection the step counts from it and stops at either end: 2 + 1 stays 2 and 0 - 1
    // stays 0. Without one the playhead decides: at 1, within caption 0, a step forward gives
    // caption 1; at 9, past all captions, forward gives the last and backward the first.
    const Case cases[] = {
        {1, 0, 1, 2}, {2, 0, 1, 2}, {0, 0, -1, 0}, {std::nullopt, 1, 1, 1}, {std::nullopt, 9, 1, 2}, {std::nullopt, 9, -1, 0},
    };
    for (const Case& c : cases) {
        open(threeCaptions());
        // False keeps the playhead where it is, so the seek below alone places it.
        model.select(c.selected, false);
        model.playback().seek(c.playhead);
        model.selectAdjacent(c.step);
        EXPECT_EQ(model.selection(), c.expected);
        EXPECT_EQ(model.playback().playhead(), model.document().lines()[std::size_t(c.expected)].start);
    }
}

TEST_F(EditorEdits, NewCaptionGoesToTheNextOrAfterTheLast)
{
    struct Case {
        Captions captions;
        std::optional<int> selected;
        double playhead;
        double duration;
        std::optional<int> selection;
        std::optional<double> newAt;
    };
    // A following caption is selected rather than a new one begun. Otherwise the new one starts at
    // the last end, 5.5, or at the playhead in an empty document. Up to a video end of 5.7, or
    // from 9.8 to 10, only 0.2 s is left, less than the 0.3 s of the shortest caption, so nothing
    // begins.
    const Case cases[] = {
        {threeCaptions(), 0, 0, 10, 1, std::nullopt},
        {threeCaptions(), 2, 0, 10, std::nullopt, 5.5},
        {threeCaptions(), std::nullopt, 0, 10, std::nullopt, 5.5},
        {threeCaptions(), std::nullopt, 0, 5.7, std::nullopt, std::nullopt},
        {document({}), std::nullopt, 4, 10, std::nullopt, 4},
        {document({}), std::nullopt, 9.8, 10, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        open(c.captions, c.duration);
        model.playback().seek(c.playhead);
        // Selecting without moving the playhead keeps the one set above, which the empty documents
        // depend on.
        model.select(c.selected, false);
        model.edits().newCaption();
        EXPECT_EQ(model.selection(), c.selection);
        EXPECT_EQ(model.newAt(), c.newAt);
        if (c.newAt) {
            EXPECT_EQ(model.playback().playhead(), *c.newAt);
        }
    }
}

TEST_F(EditorEdits, NewAtThePlayheadWorksAtTheVeryEnd)
{
    open(threeCaptions(), 10);
    model.select(0, false);
    model.playback().seek(10);
    // Unlike newCaption(), this asks for no room before the end of the video: 10 of 10 s is
    // accepted. The selection is dropped as the new caption begins.
    model.edits().newAtPlayhead();
    EXPECT_EQ(model.newAt(), 10);
    EXPECT_EQ(model.selection(), std::nullopt);
}

TEST_F(EditorEdits, AddingEndsEvenWithoutWords)
{
    open(threeCaptions());
    model.playback().seek(7);
    model.edits().newAtPlayhead();
    // White space alone adds nothing and records no step, yet it still ends the adding, so newAt()
    // is empty again.
    model.edits().addCaption(QStringLiteral("  \n"));
    EXPECT_EQ(model.newAt(), std::nullopt);
    EXPECT_EQ(stack.count(), 0);

    // The playhead is still at 7, so the second try starts there without another seek.
    model.edits().newAtPlayhead();
    model.edits().addCaption(QStringLiteral(" seven eight\n"));
    // The white space around the typed text is trimmed, and the new caption becomes the selected
    // one.
    EXPECT_EQ(lineTexts(model), (QStringList{"one two three", "four five", "six", "seven eight"}));
    EXPECT_EQ(model.selection(), 3);
    EXPECT_EQ(model.document().lines()[3].start, 7);
}

TEST_F(EditorEdits, DeletingSelectsTheNextOrTheLast)
{
    struct Case {
        int captions;
        int selected;
        std::optional<int> expected;
    };
    // Deleting caption 1 of 3 moves the next one into index 1, so the number stays. Deleting the
    // last of 3 falls back to 1, and deleting the only one leaves no selection.
    for (const Case c : {Case{3, 1, 1}, Case{3, 2, 1}, Case{1, 0, std::nullopt}}) {
        open(numberedDocument(c.captions));
        model.select(c.selected, false);
        model.edits().deleteSelected();
        EXPECT_EQ(int(model.document().lines().size()), c.captions - 1);
        EXPECT_EQ(model.selection(), c.expected);
    }
    // The last case left an empty document with nothing selected, so another deletion must not add
    // a step.
    const int steps = stack.count();
    model.edits().deleteSelected();
    EXPECT_EQ(stack.count(), steps);
}

TEST_F(EditorEdits, StartAndEndKeepTheShortestCaption)
{
    struct Case {
        const char* field;
        double time;
        double duration;
        std::pair<double, double> expected;
    };
    // The time means a position for "start" and "end", a duration for "length" and a number of
    // nudges for the other two. Length 9 from a start of 2 would end at 11, so a video of 4.5 s
    // cuts it there.
    const Case cases[] = {
        {"start", 3.9, 10, {3.2, 3.5}},   // after the end: the end minus 0.3
        {"start", -2, 10, {0.3, 3.5}},    // 0.3 s after the caption before, which is cut
        {"end", 1.0, 10, {2, 2.3}},       // before the start: the start plus 0.3
        {"end", 3.9, 3.7, {2, 3.7}},      // not past the video
        {"length", 0.1, 10, {2, 2.3}},    // the shortest caption at least
        {"length", 1.2, 10, {2, 3.2}},
        {"length", 9, 4.5, {2, 4.5}},     // not past the video
        {"earlier", -1, 10, {1.8, 3.5}},  // a nudge is 0.2 s
        {"later", 1, 10, {2, 3.7}},
        {"later", 1, 3.6, {2, 3.6}},      // not past the video
    };
    for (const Case& c : cases) {
        open(threeCaptions(), c.duration);
        model.select(1, false);
        // A QByteArray compares by content, where comparing the const char* with a literal would
        // compare addresses.
        const QByteArray field(c.field);
        if (field == "start")
            model.edits().setStart(c.time);
        else if (field == "end")
            model.edits().setEnd(c.time);
        else if (field == "length")
            model.edits().setLength(c.time);
        else if (field == "earlier")
            model.edits().nudgeStart(int(c.time));
        else
            model.edits().nudgeEnd(int(c.time));
        // Compared with a tolerance because sums such as 3.5 - 0.3 are not exact in binary
        // floating point.
        EXPECT_NEAR(model.document().lines()[1].start, c.expected.first, 1e-9) << c.field << ' ' << c.time;
        EXPECT_NEAR(model.document().lines()[1].end, c.expected.second, 1e-9) << c.field << ' ' << c.time;
    }
}

TEST_F(EditorEdits, StartEditsKeepAnEndSetByTheStyleHold)
{
    // The caption has no end of its own: it shows until the style's hold
    // after its last word (at 1.2), so 3.7, and a new start must keep it.
    struct Case {
        const char* edit;
        std::function<void(EditorModel&)> change;
        std::pair<double, double> expected;
    };
    // If the last word simply moved along with a start typed as 0.5, it would stand at 0.7 and the
    // hold would end at 3.2 instead of 3.7. A start of 9 lies after the end, so it becomes 3.7 -
    // 0.3 = 3.4.
    const Case cases[] = {
        {"typed start", [](EditorModel& m) { m.edits().setStart(0.5); }, {0.5, 3.7}},
        {"start earlier", [](EditorModel& m) { m.edits().nudgeStart(-1); }, {0.8, 3.7}},
        {"start after the end", [](EditorModel& m) { m.edits().setStart(9); }, {3.4, 3.7}},
    };
    // The hold is set before a document is opened, and it applies to all three cases.
    CaptionStyle style = styles.style();
    style.clearAfter = 2.5;
    styles.setStyle(style);
    for (const Case& c : cases) {
        Captions captions = document({caption("one two", 1, 2)});
        // Without this the last word would keep its own end at 2 and the hold would not come into
        // play.
        captions.words.back().e.reset();
        open(captions, 10);
        model.select(0, false);
        c.change(model);
        ASSERT_EQ(model.document().lines().size(), 1u) << c.edit;
        EXPECT_NEAR(model.document().lines()[0].start, c.expected.first, 1e-9) << c.edit;
        EXPECT_NEAR(model.document().lines()[0].end, c.expected.second, 1e-9) << c.edit;
    }
}

TEST_F(EditorEdits, TimelineDragsStayInsideTheVideo)
{
    struct Case {
        double start;
        double end;
        std::pair<double, double> expected;
    };
    // Each end is cut to the 0 to 10 s of the video, and 0.3 s has to remain: 8 to 8.1 grows to
    // 8.3, while 9.9 to 10.5 is cut at 10 and its start moves back to 9.7.
    const Case cases[] = {
        {-1, 0.5, {0, 0.5}},
        {8, 8.1, {8, 8.3}},
        {9, 12, {9, 10}},
        {9.9, 10.5, {9.7, 10}},
    };
    for (const Case& c : cases) {
        open(document({caption("only one", 3, 4)}), 10);
        model.edits().commitDrag(0, QStringLiteral("Move Caption"), c.start, c.end);
        ASSERT_EQ(model.document().lines().size(), 1u);
        EXPECT_NEAR(model.document().lines()[0].start, c.expected.first, 1e-9) << c.start;
        EXPECT_NEAR(model.document().lines()[0].end, c.expected.second, 1e-9) << c.start;
        // Nothing was selected by the test, so the selection comes from the drag itself.
        EXPECT_EQ(model.selection(), 0);
    }
}

TEST_F(EditorEdits, ShiftTimesMovesTheChosenCaptions)
{
    using Scope = ::EditorEdits::ShiftScope;
    struct Case {
        Scope scope;
        std::optional<int> selected;
        std::vector<double> starts;
    };
    // Without a selection both narrower scopes fall back to all captions.
    const Case cases[] = {
        {Scope::all, 1, {0.2, 2.2, 4.2}},
        {Scope::selectedOnward, 1, {0, 2.2, 4.2}},
        {Scope::selectedOnward, std::nullopt, {0.2, 2.2, 4.2}},
        {Scope::selected, 1, {0, 2.2, 4}},
        {Scope::selected, std::nullopt, {0.2, 2.2, 4.2}},
    };
    for (const Case& c : cases) {
        open(threeCaptions());
        model.select(c.selected, false);
        // The shift of 0.2 s is smaller than the 0.5 s gaps, so a caption moved alone does not
        // reach its neighbour: caption 1 would end at 3.7, before 4.
        model.edits().shiftTimes(c.scope, 0.2);
        std::vector<double> starts;
        for (const Captions::Line& line : model.document().lines())
            starts.push_back(line.start);
        // The sizes have to agree before the loop reads both lists by the same index.
        ASSERT_EQ(starts.size(), c.starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i], c.starts[i], 1e-9) << rawText(::EditorEdits::shiftScopes, c.scope).toStdString();
    }
}

TEST_F(EditorEdits, ShiftScopesReadTheirTexts)
{
    // A text that is not in the table gives no value rather than some default scope.
    EXPECT_EQ(fromRawText(::EditorEdits::shiftScopes, u"Selected caption and after"), ::EditorEdits::ShiftScope::selectedOnward);
    EXPECT_EQ(fromRawText(::EditorEdits::shiftScopes, u"selected caption only"), std::nullopt);
    EXPECT_EQ(rawText(::EditorEdits::shiftScopes, ::EditorEdits::ShiftScope::all), QStringLiteral("All captions"));
}

TEST_F(EditorEdits, SplitAtThePlayheadOnlyWellInsideTheCaption)
{
    // The words that have begun by the split time stay in the first part: at 0.19 only "one", at
    // 0.3 "one" and "two". At the middle, 0.75, all three have begun, yet the last still goes to
    // the second part so that neither is empty. The 0.1 case shows the fallback: a split right
    // there would have left "one" alone.
    struct Case {
        double playhead;
        QStringList texts;
    };
    // "one two three" runs from 0 to 1.5 with its words at 0, 0.2 and 0.4.
    const Case cases[] = {
        {0.1, {"one two", "three", "four five", "six"}},   // middle: 0.75
        {0.3, {"one two", "three", "four five", "six"}},
        {0.19, {"one", "two three", "four five", "six"}},
        {1.4, {"one two", "three", "four five", "six"}},   // middle again
    };
    for (const Case& c : cases) {
        open(threeCaptions());
        model.select(0, false);
        model.playback().seek(c.playhead);
        model.edits().splitAtPlayhead();
        EXPECT_EQ(lineTexts(model), c.texts) << c.playhead;
        EXPECT_EQ(model.selection(), 0);
    }
}

TEST_F(EditorEdits, SplittingNeedsTwoWords)
{
    open(threeCaptions());
    model.select(2, false);
    // 4.5 lies well inside "six", which runs from 4 to 5.5, so the single word is the only thing
    // that stops the split.
    model.playback().seek(4.5);
    model.edits().splitAtPlayhead();
    model.edits().beginSplit();
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(model.splitting(), std::nullopt);
}

TEST_F(EditorEdits, SplitPanelStartsAtThePlayheadOrInTheMiddle)
{
    struct Case {
        Captions captions;
        double playhead;
        int splitAt;
        std::optional<double> splitTime;
    };
    // With the playhead outside the caption the split is the word count halved and rounded down, 7
    // to 3 and 2 to 1, and there is no split time. Inside, it is the number of words begun: they
    // start 0.2 s apart, so 10.5 has passed three (10, 10.2, 10.4) and 10.7 has passed four.
    const Case cases[] = {
        {document({caption("a b c d e f g", 10, 12)}), 5, 3, std::nullopt},
        {document({caption("a b", 10, 12)}), 5, 1, std::nullopt},
        {document({caption("a b c d e f g", 10, 12)}), 10.5, 3, 10.5},
        {document({caption("a b c d e f g", 10, 12)}), 10.7, 4, 10.7},
    };
    for (const Case& c : cases) {
        open(c.captions);
        model.select(0, false);
        model.playback().seek(c.playhead);
        model.edits().beginSplit();
        EXPECT_EQ(model.splitting(), 0);
        EXPECT_EQ(model.splitAt(), c.splitAt) << c.playhead;
        EXPECT_EQ(model.splitTime(), c.splitTime) << c.playhead;
    }
}

TEST_F(EditorEdits, FinishingTheSplitSelectsTheFirstPart)
{
    open(threeCaptions());
    // Another caption is selected first, so that selection 0 at the end can only come from
    // finishing the split.
    model.select(2, false);
    model.setSplitting(0);
    // The second number is how many words stay in the first part: 2 leaves "one two" and sends
    // "three" on.
    model.edits().finishSplit(0, 2);
    EXPECT_EQ(lineTexts(model), (QStringList{"one two", "three", "four five", "six"}));
    EXPECT_EQ(model.splitting(), std::nullopt);
    EXPECT_EQ(model.selection(), 0);
}

TEST_F(EditorEdits, JoiningNeedsANextCaption)
{
    open(document({caption("one two", 0, 0.5), caption("three", 0.6, 1.2)}));
    // Caption 1 is the last one, so there is nothing to join and no step is recorded.
    model.select(1, false);
    model.edits().joinWithNext();
    EXPECT_EQ(stack.count(), 0);
    model.select(0, false);
    model.edits().joinWithNext();
    EXPECT_EQ(lineTexts(model), QStringList{"one two three"});
}

TEST_F(EditorEdits, SignersKeepTheirColours)
{
    struct Case {
        std::optional<QString> name;
        std::optional<LineInfo> expected;
    };
    // A signer already in the document brings the colour along: Ana has FF0000 in caption 0, so
    // caption 2 gets it too. An unknown name comes without a colour, and no name means no info at
    // all rather than an empty one.
    const Case cases[] = {
        {QStringLiteral("Ana"), LineInfo{.color = QStringLiteral("FF0000"), .speaker = QStringLiteral("Ana")}},
        {QStringLiteral("Cleo"), LineInfo{.speaker = QStringLiteral("Cleo")}},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        open(threeCaptions());
        model.select(2, false);
        model.edits().setSigner(c.name);
        EXPECT_EQ(model.document().lines()[2].info, c.expected);
    }
}

TEST_F(EditorEdits, SignerColourChangesEveryCaptionOfThatSigner)
{
    Captions captions = threeCaptions();
    // setSpeaker() takes a word's index in the document: 5 is "six" and 3 is "four", so Ana now
    // signs captions 0 and 1 and Ben caption 2.
    captions.setSpeaker(5, QStringLiteral("Ben"), std::nullopt);
    captions.setSpeaker(3, QStringLiteral("Ana"), QStringLiteral("FF0000"));
    open(captions);
    // No caption is selected: the name alone decides which captions change, and Ben's stays
    // without a colour.
    model.edits().setSignerColor(QStringLiteral("Change Signer Color"), QStringLiteral("Ana"), QStringLiteral("123456"));
    EXPECT_EQ(model.document().lines()[0].info->color, QStringLiteral("123456"));
    EXPECT_EQ(model.document().lines()[1].info->color, QStringLiteral("123456"));
    EXPECT_EQ(model.document().lines()[2].info->color, std::nullopt);
}

TEST_F(EditorEdits, PositionKeepsTheHeightUnlessGiven)
{
    Captions captions = threeCaptions();
    captions.height = 0.3;
    open(captions);
    // Without a height the stored 0.3 stays.
    model.edits().setPosition(QStringLiteral("Move Captions"), Captions::Position::top, std::nullopt);
    EXPECT_EQ(model.document().captions().height, 0.3);
    model.edits().setPosition(QStringLiteral("Move Captions"), Captions::Position::custom, 0.6);
    EXPECT_EQ(model.document().captions().position, Captions::Position::custom);
    EXPECT_EQ(model.document().captions().height, 0.6);
}

TEST_F(EditorEdits, ACaptionDragOnTheVideoIsOneStep)
{
    Captions captions = threeCaptions();
    captions.position = Captions::Position::bottom;
    open(captions);

    // While the drag goes on, the document shows each height at once but stays clean. Only
    // endMoveCaptions() makes it a step, so two moves give one entry.
    model.edits().dragCaptions(0.4);
    model.edits().dragCaptions(0.5);
    EXPECT_EQ(model.document().captions().height, 0.5);
    EXPECT_FALSE(model.document().dirty());
    model.edits().endMoveCaptions();

    EXPECT_TRUE(model.document().dirty());
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Move Captions"));
    // The end of the drag also makes its place the default, which is why the test cleans up below.
    EXPECT_EQ(Captions::defaultPosition(), Captions::Position::custom);
    EXPECT_EQ(Captions::defaultHeight(), 0.5);
    // Undo returns to the place before the drag, bottom, and not to the 0.4 passed on the way.
    stack.undo();
    EXPECT_EQ(model.document().captions(), captions);
    EXPECT_EQ(logEntries(), (QStringList{"Move Captions: selected none, lines 3 -> 3",
                                         "Undo/Redo Move Captions: selected none, lines 3 -> 3"}));
    // The defaults outlive this test, so both keys are removed for the tests that follow. The
    // checks above are all EXPECTs, so a failed one does not skip this.
    UserDefaults::standard().remove(QStringLiteral("captionsPosition"));
    UserDefaults::standard().remove(QStringLiteral("captionsHeight"));
}

TEST_F(EditorEdits, ACaptionDragBackToItsPlaceRecordsNothing)
{
    Captions captions = threeCaptions();
    captions.position = Captions::Position::custom;
    captions.height = 0.5;
    open(captions);

    model.edits().dragCaptions(0.7);
    // The last height equals the one before the drag, so ending it has nothing to record. The
    // second end below has no drag to finish and must do nothing either.
    model.edits().dragCaptions(0.5);
    model.edits().endMoveCaptions();
    model.edits().endMoveCaptions();

    EXPECT_FALSE(model.document().dirty());
    EXPECT_EQ(stack.count(), 0);
}

}  // namespace
