/*
 * Plays a caption at half speed while taps set the times of its words, and checks how that mode
 * starts, ends and shares the undo stack with other edits. Tests open captions on a video, pick
 * one, start tap-along and then tap, edit, undo, save or let the play run out. Taps become one
 * "Time Words" step when the mode ends, whether by itself or because another action ends it first,
 * and only cancelling drops them. The last tests cover the word timing tools that work without
 * playing: zooming, joining units and spreading them.
 */
#include "playback_fixture.h"

namespace {

// Adds captions with known word times, ways to tap at chosen moments and readers for the results
// to the playback fixture.
class EditorTapAlongTest : public PlaybackTest {
protected:
    EditorTapAlongTest()
    {
        // Word timing isn't offered while captions show whole lines at once, so a value left over
        // from elsewhere would make tap-along refuse to start.
        UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false);
    }
    // The defaults are shared by the whole process; leaving the key set would carry it over into
    // other tests.
    ~EditorTapAlongTest() override { UserDefaults::standard().remove(QStringLiteral("linesAtOnce")); }

    // Caption 1 shows from 5 to 7 s and has four word units.
    void openFourUnits()
    {
        // The words of the middle caption start out at 5.0, 5.2, 5.4 and 5.6 s. Captions on either
        // side let the tests see whether edits elsewhere survive.
        openVideo(document({caption("zero", 1, 2), caption("a b c d", 5, 7), caption("after", 9, 10)}));
        // Tap-along works on the selected caption, so the selection has to come before it is
        // started.
        model.select(1, false);
    }

    // Taps whenever a frame at or after the next of `times` is shown.
    void tapAt(std::vector<double> times)
    {
        // The list and the counter live inside the handler, which therefore outlasts this call. It
        // stays connected until the test disconnects it.
        QObject::connect(&model.playback(), &EditorPlayback::playheadChanged, &model, [this, times, next = std::size_t(0)]() mutable {
            // At most one tap is made for each playhead change. Changes outside tap-along use up
            // no time from the list, and the small tolerance accepts a frame that rounding puts
            // just below its time.
            if (next < times.size() && model.tapAlong() && model.playback().playhead() >= times[next] - 1e-9) {
                ++next;
                model.wordTiming().tapWord();
            }
        });
    }

    // Tap-along on caption 1 with the playhead at 5.5 s and `taps` units
    // timed there, on an empty undo stack.
    void tapAtFiveAndAHalf(const int taps)
    {
        // Empties the stack first so that the tests can read their steps from index 0.
        stack.clear();
        openFourUnits();
        model.playback().seek(5.5);
        model.wordTiming().startTapAlong();
        // Nothing moves the playhead between the taps, so they all get the same time, 5.5 s.
        for (int i = 0; i < taps; ++i)
            model.wordTiming().tapWord();
    }

    // Reads the times of a caption's words from the document. The segment's id is the index of its
    // first word in the list of all words, and its text gives the number of words that follow.
    std::vector<double> captionTimes(int line) const
    {
        const Segment seg = model.document().lines()[std::size_t(line)].seg;
        std::vector<double> times;
        for (qsizetype i = 0; i < splitWords(seg.text).size(); ++i)
            times.push_back(model.document().captions().words[std::size_t(seg.id + i)].t);
        return times;
    }

    // Lists the steps from the oldest on. Undone steps that can still be redone are included, so
    // the position in the stack has to be checked separately.
    QStringList stepNames() const
    {
        QStringList names;
        for (int i = 0; i < stack.count(); ++i)
            names << stack.text(i);
        return names;
    }
};

// Play begins 0.6 s before the caption and runs 0.3 s past its end, both kept within the video.
TEST_F(EditorTapAlongTest, PlaysTheCaptionAtHalfSpeedWithALeadInAndRunOut)
{
    struct Case {
        double start;
        double end;
        double duration;
        double firstFrame;
        double lastPlayhead;
    };
    // For 5 to 7 s that gives 4.4 to 7.3. A start at 0.3 would give -0.3 and is held at 0, and a
    // video of 7.1 s cuts the run-out short at 7.1.
    const Case cases[] = {
        {5.0, 7.0, 20, 4.4, 7.3},
        {0.3, 1.0, 20, 0.0, 1.3},
        {5.0, 7.0, 7.1, 4.4, 7.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        openVideo(document({caption("one two", c.start, c.end)}), c.duration);
        model.select(0, false);
        // Throws away the playheads recorded while opening and selecting, so that the first one
        // below belongs to the play.
        takePlayheads();
        const double before = clock->now();
        model.wordTiming().startTapAlong();
        ASSERT_TRUE(model.tapAlong());
        finishPlay();
        const std::vector<double> shown = takePlayheads();
        // An ASSERT, since taking the front of an empty list would be undefined.
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(shown.front(), c.firstFrame, 1e-9);
        EXPECT_NEAR(shown.back(), c.lastPlayhead, 1e-9);
        // Half speed: the play takes twice as long as the video it shows.
        EXPECT_NEAR(clock->now() - before, 2 * (shown[shown.size() - 2] - shown.front()), 1e-6);
        // Nothing was tapped, and the mode still ends by itself when the play runs out.
        EXPECT_FALSE(model.tapAlong());
    }
}

// However many units are tapped, the play leaves one step, or none if there was no tap.
TEST_F(EditorTapAlongTest, TimesTheTappedUnitsAsOneStep)
{
    struct Case {
        const char* name;
        std::vector<double> taps;
        QStringList steps;
        std::vector<double> times;  // of the caption's words afterwards
    };
    // With two taps at 5.2 and 5.6, the third word, once at 5.4, would come before the second. It
    // is moved up to 5.6 so that times never run backwards; the fourth was at 5.6 already.
    const Case cases[] = {
        {"all", {5.2, 5.6, 6.0, 6.4}, {"Time Words"}, {5.2, 5.6, 6.0, 6.4}},
        {"none", {}, {}, {5.0, 5.2, 5.4, 5.6}},
        {"some", {5.2, 5.6}, {"Time Words"}, {5.2, 5.6, 5.6, 5.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        openFourUnits();
        // Connected before the start, so that no frame of the play is missed.
        tapAt(c.taps);
        model.wordTiming().startTapAlong();
        finishPlay();
        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_FALSE(model.tapAlong());
        const std::vector<double> times = captionTimes(1);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 1e-9) << i;
        // Takes this row's handler away so it can't tap in a later row. The null slot removes
        // every connection from this signal to the model.
        QObject::disconnect(&model.playback(), &EditorPlayback::playheadChanged, &model, nullptr);
    }
}

// With no unit left to time there is nothing more to play for, so the fourth tap has to stop the
// play and commit without waiting for the run-out.
TEST_F(EditorTapAlongTest, TappingTheLastUnitEndsThePlayAtOnce)
{
    openFourUnits();
    model.wordTiming().startTapAlong();
    for (int i = 0; i < 4; ++i)
        model.wordTiming().tapWord();
    EXPECT_FALSE(model.tapAlong());
    EXPECT_FALSE(model.playback().playing());
    EXPECT_EQ(stack.count(), 1);
}

// Moving the playhead, stopping or starting another play all end the mode and keep the taps.
// Cancelling is the one way here that leaves no step.
TEST_F(EditorTapAlongTest, EndingIsCommittingUnlessCancelled)
{
    struct Case {
        const char* name;
        std::function<void(EditorModel&)> end;
        int steps;
    };
    const Case cases[] = {
        {"seek", [](EditorModel& m) { m.playback().seek(12); }, 1},
        {"stop", [](EditorModel& m) { m.stop(); }, 1},
        {"play", [](EditorModel& m) { m.playback().play(std::nullopt, std::nullopt, 1); }, 1},
        {"cancel", [](EditorModel& m) { m.cancelModes(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapAtFiveAndAHalf(1);
        c.end(model);
        EXPECT_FALSE(model.tapAlong());
        EXPECT_EQ(stack.count(), c.steps);
        if (c.steps > 0)
            EXPECT_EQ(stack.text(0), "Time Words");
        // Ends the play that the "play" row starts, so the next row doesn't open its captions
        // under it.
        model.stop();
    }
}

// Tap-along times its words on a copy; the edits made meanwhile used to
// vanish when that copy replaced the document at its end.
TEST_F(EditorTapAlongTest, EditsDuringTapAlongKeepTheTaps)
{
    struct Case {
        const char* name;
        std::function<void(EditorModel&)> edit;
        QString firstText;
    };
    // One row edits a single caption, the other hands in a whole new set of captions. The second
    // is the harder case, as a full replacement could overwrite the tapped times.
    const Case cases[] = {
        {"edit", [](EditorModel& m) { m.edits().commitText(0, QStringLiteral("nought")); }, "nought"},
        {"whole document", [](EditorModel& m) {
             // The set is copied while tap-along is still on and changes only the first word. The
             // taps must still be in the document after it has been applied.
             Captions changed = m.document().captions();
             changed.words[0].w = QStringLiteral("nil");
             m.document().apply(QStringLiteral("Replace All"), changed);
         }, "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapAtFiveAndAHalf(2);
        c.edit(model);
        EXPECT_FALSE(model.tapAlong());
        // The taps are committed before the edit goes in, so they are the older of the two steps.
        // Undoing once then takes back the edit alone.
        ASSERT_EQ(stack.count(), 2);
        EXPECT_EQ(stack.text(0), "Time Words");
        EXPECT_EQ(model.document().lines()[0].text, c.firstText);
        const std::vector<double> times = captionTimes(1);
        // Both taps were made at 5.5 s, so the first two words, once at 5.0 and 5.2, now share
        // that time.
        EXPECT_NEAR(times[0], 5.5, 1e-9);
        EXPECT_NEAR(times[1], 5.5, 1e-9);
        // Lets any remaining play run out, so that a commit arriving late would show up as the old
        // text in the check below.
        finishPlay();
        EXPECT_EQ(model.document().lines()[0].text, c.firstText);
    }
}

// Dragging changes the captions' place without ending tap-along, so the commit of the taps must
// carry the new place along instead of bringing back the one from the start.
TEST_F(EditorTapAlongTest, CaptionsMovedOnTheVideoDuringTapAlongStayMoved)
{
    struct Case {
        const char* name;
        std::function<void(EditorModel&)> end;  // of the tap-along
    };
    const Case cases[] = {
        {"stop", [](EditorModel& m) { m.stop(); }},
        {"edit", [](EditorModel& m) { m.edits().commitText(0, QStringLiteral("nought")); }},
        {"whole document", [](EditorModel& m) {
             Captions changed = m.document().captions();
             changed.words[0].w = QStringLiteral("nil");
             m.document().apply(QStringLiteral("Replace All"), changed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A drag's end keeps its place for new documents: each case opens
        // one at the bottom.
        UserDefaults::standard().remove(QStringLiteral("captionsPosition"));
        UserDefaults::standard().remove(QStringLiteral("captionsHeight"));
        tapAtFiveAndAHalf(1);
        // Sets a place of its own at 0.25 while the taps are still uncommitted. The drag is left
        // open on purpose until after tap-along has ended.
        model.edits().dragCaptions(0.25);
        c.end(model);
        EXPECT_FALSE(model.tapAlong());
        // Checked before the drag is closed, so the place must have survived the commit itself.
        EXPECT_EQ(model.document().captions().position, Captions::Position::custom);
        EXPECT_EQ(model.document().captions().height, 0.25);
        EXPECT_NEAR(captionTimes(1)[0], 5.5, 1e-9);
        // Closes the drag, so that the next row doesn't go on with it.
        model.edits().endMoveCaptions();
    }
}

// Taps committed during a drag of the captions on the video come after the
// drag so far: each is its own step, and undoing them all gives back the
// opened document, its place on the picture included.
TEST_F(EditorTapAlongTest, TapsCommittedDuringACaptionDragUndoToTheOpenedDocument)
{
    stack.clear();
    openFourUnits();
    // A full copy, taken before the drag or the taps, to compare with after everything has been
    // undone.
    const Captions opened = model.document().captions();
    model.playback().seek(5.5);
    model.wordTiming().startTapAlong();
    model.wordTiming().tapWord();
    model.wordTiming().tapWord();
    model.edits().dragCaptions(0.3);
    // Stopping in the middle of the drag commits the taps, and the drag then goes on. That splits
    // it into two moves, to 0.3 and from 0.3 to 0.35.
    model.stop();
    model.edits().dragCaptions(0.35);
    model.edits().endMoveCaptions();

    // The first move must come before the taps. If the drag were kept as one step placed after
    // them, the taps' step would hold a place that no undo takes back.
    EXPECT_EQ(stepNames(), (QStringList{"Move Captions", "Time Words", "Move Captions"}));
    EXPECT_EQ(model.document().captions().height, 0.35);
    EXPECT_NEAR(captionTimes(1)[1], 5.5, 1e-9);
    // Undoing everything has to pass through all three steps and end at captions equal to those
    // opened, not just at the same words.
    while (stack.canUndo())
        stack.undo();
    EXPECT_EQ(model.document().captions(), opened);
}

// However the stack is stepped, an undo or redo during tap-along ends it
// first: its taps become their own step, which an undo takes back, and the
// history before them stays.
TEST_F(EditorTapAlongTest, UndoAndRedoDuringTapAlongEndItFirst)
{
    struct Case {
        const char* name;
        bool undoFirst;  // the edit is undone before tap-along starts
        int taps;
        std::function<void(QUndoStack&)> step;
        QStringList steps;
        int index;
        QString firstText;
        double firstTime;
    };
    // Undo after a tap takes back only "Time Words": index 1 of 2, the text still "nought" and the
    // word at 5.0 again. Without taps no step is added, so the same undo reaches "Edit Text" and
    // gives "zero" at index 0.
    const Case cases[] = {
        {"undo", false, 1, [](QUndoStack& s) { s.undo(); }, {"Edit Text", "Time Words"}, 1, "nought", 5.0},
        {"undo without taps", false, 0, [](QUndoStack& s) { s.undo(); }, {"Edit Text"}, 0, "zero", 5.0},
        {"redo", true, 1, [](QUndoStack& s) { s.redo(); }, {"Time Words"}, 1, "zero", 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        openFourUnits();
        model.edits().commitText(0, QStringLiteral("nought"));
        if (c.undoFirst)
            stack.undo();
        model.playback().seek(5.5);
        model.wordTiming().startTapAlong();
        for (int i = 0; i < c.taps; ++i)
            model.wordTiming().tapWord();
        c.step(stack);
        EXPECT_FALSE(model.tapAlong());
        // Lets events posted during the step be handled before the checks, so that a change
        // arriving late is seen too.
        QCoreApplication::processEvents();

        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_EQ(stack.index(), c.index);
        EXPECT_EQ(model.document().lines()[0].text, c.firstText);
        EXPECT_NEAR(captionTimes(1)[0], c.firstTime, 1e-9);
    }
    // The taps taken back by the undo come again with a redo.
    stack.clear();
    // The same start as the first row, followed further: one undo takes the taps back, and the
    // redo has to bring them again from the stack, since tap-along is over by then.
    openFourUnits();
    model.edits().commitText(0, QStringLiteral("nought"));
    model.playback().seek(5.5);
    model.wordTiming().startTapAlong();
    model.wordTiming().tapWord();
    stack.undo();
    QCoreApplication::processEvents();
    stack.redo();
    EXPECT_NEAR(captionTimes(1)[0], 5.5, 1e-9);
    // Two undos, first the taps and then the edit, lead back to the captions as opened.
    stack.undo();
    stack.undo();
    EXPECT_EQ(model.document().lines()[0].text, "zero");
    EXPECT_NEAR(captionTimes(1)[0], 5.0, 1e-9);
}

// Undos and redos made back to back in one turn of the event loop during
// tap-along act as after it ended: the taps' own step is the first one taken
// back, and the history before it stays.
TEST_F(EditorTapAlongTest, SeveralStepsAtOnceDuringTapAlongActAsAfterIt)
{
    struct Case {
        const char* name;
        bool undoFirst;  // the second edit is undone before tap-along starts
        bool grouped;    // the two edits are one step
        std::function<void(QUndoStack&)> step;
        QStringList steps;
        int index;
        QString lastText;
        double tapped;
    };
    // What the stack holds when both edits and the taps are kept. It stays the same after undos,
    // as undone steps remain listed.
    const QStringList all{"Edit Text", "Edit Text", "Time Words"};
    // Two undos go from index 3 to 1, taking back the taps and then "later", so the third caption
    // reads "after". An undo and a redo return to 3 with the taps in place.
    const Case cases[] = {
        {"two undos", false, false, [](QUndoStack& s) { s.undo(); s.undo(); }, all, 1, "after", 5.0},
        {"undo and redo", false, false, [](QUndoStack& s) { s.undo(); s.redo(); }, all, 3, "later", 5.5},
        {"redo and undo", true, false, [](QUndoStack& s) { s.redo(); s.undo(); }, {"Edit Text", "Time Words"}, 1,
         "after", 5.0},
        {"undo of a group", false, true, [](QUndoStack& s) { s.undo(); }, {"Edit Text", "Time Words"}, 1, "later",
         5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        openFourUnits();
        const auto edit = [this] {
            model.edits().commitText(0, QStringLiteral("nought"));
            model.edits().commitText(2, QStringLiteral("later"));
        };
        // Both ways make the same changes to the first and third captions; they differ only in the
        // number of steps, one or two.
        if (c.grouped)
            model.document().asOneStep(edit);
        else
            edit();
        if (c.undoFirst)
            stack.undo();
        // Picks the middle caption again after the edits to its neighbours, so that tap-along
        // times this one.
        model.select(1, false);
        model.playback().seek(5.5);
        model.wordTiming().startTapAlong();
        model.wordTiming().tapWord();
        c.step(stack);
        QCoreApplication::processEvents();

        EXPECT_EQ(stepNames(), c.steps);
        EXPECT_EQ(stack.index(), c.index);
        EXPECT_EQ(model.document().lines()[0].text, "nought");
        EXPECT_EQ(model.document().lines()[2].text, c.lastText);
        EXPECT_NEAR(captionTimes(1)[0], c.tapped, 1e-9);
    }
}

// Saving has to end the mode and commit its taps before it writes, or the file would hold the old
// times while the document counted as saved.
TEST_F(EditorTapAlongTest, SavingDuringTapAlongSavesTheTaps)
{
    // The folder and the saved file are deleted when the test ends.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("taps.srt"));
    dialogs->saveFiles = {path};
    tapAtFiveAndAHalf(1);
    model.document().saveAs(CaptionFile::Format::srt);

    EXPECT_FALSE(model.tapAlong());
    EXPECT_FALSE(model.playback().playing());
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Time Words");
    // The commit is itself a change. Had it come after the write, the document would be dirty
    // again.
    EXPECT_FALSE(model.document().dirty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One tap moves the first word from 5.0 to 5.5, and with it the caption's start. The end stays
    // at 7.0.
    EXPECT_TRUE(file.readAll().contains("00:00:05,500 --> 00:00:07,000")) << "the tapped start is saved";
}

// Three conditions must hold together: the captions are word-timed, the lines aren't shown at
// once, and the caption has more than one word. Each of the last three rows breaks just one.
TEST_F(EditorTapAlongTest, OffersWordTimingOnlyForWordTimedCaptionsOfSeveralWords)
{
    struct Case {
        const char* name;
        const char* words;
        bool wordTimed;
        bool linesAtOnce;
        bool offered;
    };
    const Case cases[] = {
        {"several words", "one two", true, false, true},
        {"one word", "one", true, false, false},
        {"not word-timed", "one two", false, false, false},
        {"lines at once", "one two", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Captions captions = document({caption(c.words, 2, 4)});
        captions.wordTimed = c.wordTimed;
        openVideo(captions);
        // Set for each row, since the rows share these defaults; the fixture's destructor removes
        // the key at the end.
        UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), c.linesAtOnce);
        model.select(0, false);
        EXPECT_EQ(model.wordTiming().showsWordTiming(), c.offered);
        // Started whether it is offered or not: where it isn't, the call has to do nothing instead
        // of timing a caption that can't use it.
        model.wordTiming().startTapAlong();
        EXPECT_EQ(model.tapAlong().has_value(), c.offered);
        // Leaves the mode without a step before the next row opens its captions.
        model.cancelModes();
    }
}

// The view is centred on the caption where it can be, and otherwise shifted or widened only as far
// as the video goes.
TEST_F(EditorTapAlongTest, ZoomsOntoTheCaptionWhereTheVideoAllows)
{
    struct Case {
        double start;
        double end;
        double duration;
        double span;
        double viewStart;
    };
    // For 20 to 21 s, a span of 3 from 19 has its middle at 20.5, the caption's own. The second
    // case shows the whole 12 s. Centred on 54, the third would run from 47.1 to 60.9, so it moves
    // back to 46.2 and ends at 60.
    for (const Case& c : {Case{20, 21, 60, 3, 19}, Case{1, 11, 12, 12, 0}, Case{50, 58, 60, 13.8, 46.2}}) {
        SCOPED_TRACE(c.start);
        openVideo(document({caption("one two", c.start, c.end)}), c.duration);
        model.select(0, false);
        model.timeline().zoomToSelection();
        EXPECT_NEAR(model.timeline().span(), c.span, 1e-9);
        EXPECT_NEAR(model.timeline().viewStart(), c.viewStart, 1e-9);
    }
}

// Picks are unit indexes, 0 to 3 here. An edit that has nothing to do, or gets a pick outside that
// range, must leave both the words and the undo stack alone.
TEST_F(EditorTapAlongTest, UnitEditsOnThePickedUnits)
{
    struct Case {
        const char* name;
        std::vector<int> picks;
        std::function<void(EditorModel&)> edit;
        QString step;  // empty: no step
        std::vector<double> times;
        std::vector<bool> joined;
    };
    // Units of one word each at 10.0, 11.0, 11.2 and 11.4 s; the caption ends at 12 s.
    const Case cases[] = {
        {"together", {0, 2}, [](EditorModel& m) { m.wordTiming().showTogether(); }, "Show Together",
         {10.0, 10.0, 10.0, 11.4}, {false, true, true, false}},
        {"together with one pick", {0}, [](EditorModel& m) { m.wordTiming().showTogether(); }, {},
         {10.0, 11.0, 11.2, 11.4}, {false, false, false, false}},
        {"new screen", {2}, [](EditorModel& m) { m.wordTiming().toggleNewScreen(); }, "New Screen",
         {10.0, 11.0, 11.2, 11.4}, {false, false, false, false}},
        {"new screen on the first unit", {0}, [](EditorModel& m) { m.wordTiming().toggleNewScreen(); }, {},
         {10.0, 11.0, 11.2, 11.4}, {false, false, false, false}},
        {"picked outside the units", {1, 7}, [](EditorModel& m) { m.wordTiming().showTogether(); }, {},
         {10.0, 11.0, 11.2, 11.4}, {false, false, false, false}},
        {"one by one outside the units", {7}, [](EditorModel& m) { m.wordTiming().showOneByOne(); }, {},
         {10.0, 11.0, 11.2, 11.4}, {false, false, false, false}},
        {"screen outside the units", {4}, [](EditorModel& m) { m.wordTiming().toggleNewScreen(); }, {},
         {10.0, 11.0, 11.2, 11.4}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        std::vector<Word> words = caption("a b c d", 10, 12);
        // Replaces the times the helper gave these words. The uneven gaps make it plain which of
        // them an edit has changed.
        words[1].t = 11.0;
        words[2].t = 11.2;
        words[3].t = 11.4;
        openVideo(document({words}));
        model.select(0, false);
        // Picks are dropped by hand, as rows whose edit does nothing aren't expected to clear
        // them.
        model.setPickedWords({});
        for (const int pick : c.picks)
            model.wordTiming().togglePick(pick);
        c.edit(model);
        EXPECT_EQ(stack.count(), c.step.isEmpty() ? 0 : 1);
        if (!c.step.isEmpty())
            EXPECT_EQ(stack.text(0), c.step);
        // The document has this one caption, so its words are the first four in the list.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(model.document().captions().words[i].t, c.times[i], 1e-9) << i;
            EXPECT_EQ(model.document().captions().words[i].joined(), c.joined[i]) << i;
        }
        // A completed edit also clears the picks, because joining changes the units that their
        // indexes refer to.
        if (!c.step.isEmpty())
            EXPECT_TRUE(model.pickedWords().empty());
    }
}

// The words of a joined unit are spread evenly over the time up to the next unit, and the first of
// them keeps its place.
TEST_F(EditorTapAlongTest, OneByOneSpreadsAUnitBeforeTheNext)
{
    struct Case {
        double next;
        std::vector<double> times;
    };
    // Three words before 11.0 have 1 s, so they start a third of a second apart. Before 10.3 they
    // have 0.3 s and start 0.1 s apart.
    for (const Case& c : {Case{11.0, {10.0, 10.0 + 1.0 / 3, 10.0 + 2.0 / 3}}, Case{10.3, {10.0, 10.1, 10.2}}}) {
        SCOPED_TRACE(c.next);
        std::vector<Word> words = caption("a b c d", 10, 12);
        // The first three words become one unit at 10.0 s. The fourth is the next unit, and its
        // time sets the limit for the spread.
        words[1].j = words[2].j = true;
        words[1].t = words[2].t = 10.0;
        words[3].t = c.next;
        openVideo(document({words}));
        model.select(0, false);
        // Index 0 stands for the whole joined unit, not just its first word, so one pick is enough
        // to spread all three.
        model.wordTiming().togglePick(0);
        EXPECT_FALSE(model.wordTiming().pickedStartsScreen());
        model.wordTiming().showOneByOne();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(model.document().captions().words[i].t, c.times[i], 1e-9) << i;
    }
}

}  // namespace
