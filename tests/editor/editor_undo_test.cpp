/*
 * Runs edits through the editor model and checks what they leave on the undo stack, in the log and
 * in the captions. Each test opens a numbered document, edits it through `model.edits()`, then
 * steps `stack` back and forth and compares whole `Captions` values with copies taken earlier. The
 * later tests cover grouped edits, replaced stacks, edits made while an undo runs and edits made
 * in the middle of a drag. The last one plays a seeded random session all the way back and forward
 * again.
 */
#include "editor_fixture.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <functional>
#include <random>

namespace {

using EditorUndo = EditorTest;

// The result of `toJson()` is dereferenced unchecked, so the captions passed in must be ones that
// can be written as JSON.
QByteArray json(const Captions& captions)
{
    return QJsonDocument(*captions.toJson()).toJson(QJsonDocument::Compact);
}

TEST_F(EditorUndo, UndoAndRedoSwapWholeDocumentsAndLogBoth)
{
    const Captions before = numberedDocument(3);
    open(before);
    model.edits().commitText(1, QStringLiteral("new words here"));
    const Captions after = model.document().captions();
    ASSERT_NE(after, before);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Edit Text"));

    // Cleared by hand so that the check below proves the undo itself marks the document dirty, not
    // the edit before it.
    model.document().setDirty(false);
    stack.undo();
    EXPECT_EQ(model.document().captions(), before);
    EXPECT_EQ(lineTexts(model), (QStringList{"c0 x0", "c1 x1", "c2 x2"}));
    EXPECT_TRUE(model.document().dirty());
    EXPECT_EQ(stack.redoText(), QStringLiteral("Edit Text"));

    stack.redo();
    EXPECT_EQ(model.document().captions(), after);
    // Undo and redo log under the same heading, so one edit taken back and made again gives three
    // entries.
    EXPECT_EQ(heads(logEntries()), (QStringList{"Edit Text", "Undo/Redo Edit Text", "Undo/Redo Edit Text"}));
}

TEST_F(EditorUndo, ChangeThatChangesNothingRecordsNothing)
{
    open(numberedDocument(2));
    // The names are already shown, so this sets the value the document has.
    model.edits().setShowNames(QStringLiteral("Show Names"), true);
    // Once the outer spaces and the line break are trimmed, the text equals the line's own "c0
    // x0".
    model.edits().commitText(0, QStringLiteral("  c0 x0\n"));

    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(logEntries().isEmpty());
    EXPECT_FALSE(model.document().dirty());
}

TEST_F(EditorUndo, WithoutAStackChangesStillShowAndLog)
{
    open(numberedDocument(2));
    model.document().setUndoStack(nullptr);
    model.edits().setShowNames(QStringLiteral("Hide Names"), false);

    EXPECT_FALSE(model.document().captions().showNames);
    EXPECT_TRUE(model.document().dirty());
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(heads(logEntries()), QStringList{"Hide Names"});
}

TEST_F(EditorUndo, AGoneStackRegistersNothing)
{
    // The inner stack is destroyed at the end of its block while it is still the one last given to
    // the document. The edit after it must take effect without reaching for that stack.
    open(numberedDocument(2));
    {
        QUndoStack window;
        model.document().setUndoStack(&window);
    }
    model.edits().setShowNames(QStringLiteral("Hide Names"), false);
    EXPECT_FALSE(model.document().captions().showNames);
}

TEST_F(EditorUndo, SelectionIsClampedIntoTheLines)
{
    struct Case {
        int captions;
        int selected;
        int deleted;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {5, 4, 4, 3},
        {1, 0, 0, std::nullopt},
        {5, 2, 0, 2},
    };
    for (const Case& c : cases) {
        open(numberedDocument(c.captions));
        model.select(c.selected, false);
        // Captions are deleted by the `seg` of their line, not by the line's index.
        model.edits().deleteCaptions(QStringLiteral("Delete Caption"), model.document().lines()[std::size_t(c.deleted)].seg);
        EXPECT_EQ(model.selection(), c.expected) << c.captions << ' ' << c.selected;
    }
}

TEST_F(EditorUndo, UndoClampsTheSelectionToo)
{
    open(numberedDocument(2));
    model.playback().seek(10);
    model.edits().newAtPlayhead();
    model.edits().addCaption(QStringLiteral("late one"));
    ASSERT_EQ(model.selection(), 2);

    stack.undo();
    EXPECT_EQ(model.selection(), 1);
}

TEST_F(EditorUndo, OneUserActionIsOneStepNamedAfterItsLastChange)
{
    const Captions before = numberedDocument(3);
    open(before);
    model.select(1, false);
    model.document().asOneStep([&] {
        model.edits().commitText(1, QStringLiteral("typed text"));
        model.edits().setStart(2.4);
    });
    const Captions after = model.document().captions();

    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Change Start"));
    EXPECT_EQ(model.document().lines()[1].text, QStringLiteral("typed text"));
    EXPECT_DOUBLE_EQ(model.document().lines()[1].start, 2.4);
    stack.undo();
    EXPECT_EQ(model.document().captions(), before);
    stack.redo();
    EXPECT_EQ(model.document().captions(), after);
}

TEST_F(EditorUndo, OneRegistrationInAGroupIsAPlainStep)
{
    open(numberedDocument(2));
    model.document().asOneStep([&] {
        // The inner group makes the only real change. The call after it finds the names already
        // hidden and registers nothing, so the outer group ends with a single registration.
        model.document().asOneStep([&] { model.edits().setShowNames(QStringLiteral("Hide Names"), false); });
        model.edits().setShowNames(QStringLiteral("Hide Names"), false);
    });
    ASSERT_EQ(stack.count(), 1);
    // No children means the change was pushed as it is, not wrapped in a parent command.
    EXPECT_EQ(stack.command(0)->childCount(), 0);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Hide Names"));
}

TEST_F(EditorUndo, StepsOfAnEarlierStackNoLongerChangeTheDocument)
{
    open(numberedDocument(3));
    model.edits().commitText(0, QStringLiteral("first edit"));
    QUndoStack other;
    model.document().setUndoStack(&other);
    model.edits().deleteCaptions(QStringLiteral("Delete Caption"), model.document().lines()[2].seg);
    const Captions current = model.document().captions();

    // The first edit's step must not reach the document now that another stack is in use; the old
    // stack ends up empty.
    stack.undo();

    EXPECT_EQ(model.document().captions(), current);
    EXPECT_EQ(stack.count(), 0);
    other.undo();
    EXPECT_EQ(model.document().lines().size(), 3u);
}

TEST_F(EditorUndo, UndoIgnoresChangesMadeWhileItRuns)
{
    open(numberedDocument(2));
    model.edits().setShowNames(QStringLiteral("Hide Names"), false);
    // This tries to edit from inside the undo's own change signal. A step pushed at that moment
    // would discard the one being undone, and the redo below would have nothing to bring back.
    const auto reaction = QObject::connect(&model.document(), &EditorDocument::captionsChanged, [&] {
        model.edits().commitText(0, QStringLiteral("sneaked in"));
    });
    stack.undo();
    QObject::disconnect(reaction);

    EXPECT_EQ(model.document().captions(), numberedDocument(2));
    EXPECT_EQ(stack.count(), 1);
    stack.redo();
    EXPECT_FALSE(model.document().captions().showNames);
    EXPECT_EQ(model.document().lines()[0].text, QStringLiteral("c0 x0"));
}

// A drag of the captions on the video makes no step until it ends. A change
// or an undo made meanwhile comes after the drag so far, which becomes a step
// of its own first; undoing everything gives back the opened document and
// redoing everything the last one.
TEST_F(EditorUndo, ChangesDuringACaptionDragAreStepsAfterIt)
{
    struct Case {
        const char* name;
        std::function<void()> session;
        QStringList steps;
        // The number of steps in effect when the session ends, which is less than the number of
        // steps if the last one was undone.
        int index;
        std::optional<double> height;  // of the captions at the end
    };
    EditorEdits& edits = model.edits();
    const Case cases[] = {
        {"delete",
         [&] {
             edits.dragCaptions(0.3);
             edits.deleteSelected();
             edits.dragCaptions(0.35);
         },
         {"Move Captions", "Delete Caption", "Move Captions"}, 3, 0.35},
        {"delete as the drag ends",
         [&] {
             edits.dragCaptions(0.3);
             // Nothing moves after the deletion, so ending the drag adds no third step.
             edits.deleteSelected();
         },
         {"Move Captions", "Delete Caption"}, 2, 0.3},
        {"one user action",
         [&] {
             edits.dragCaptions(0.3);
             model.document().asOneStep([&] {
                 edits.commitText(0, QStringLiteral("typed"));
                 edits.commitText(1, QStringLiteral("more"));
             });
         },
         {"Move Captions", "Edit Text"}, 2, 0.3},
        // The undo takes back the drag so far.
        {"undo",
         [&] {
             edits.commitText(1, QStringLiteral("typed"));
             edits.dragCaptions(0.3);
             stack.undo();
             QCoreApplication::processEvents();
         },
         {"Edit Text", "Move Captions"}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stack, so the counts and indexes expected of each hold only from an
        // empty start.
        stack.clear();
        // A drag's end keeps its place for new documents.
        Captions opened = numberedDocument(3);
        opened.position = Captions::Position::bottom;
        opened.height.reset();
        open(opened);
        model.select(0, false);
        c.session();
        // Ends the drag for every case; movement not yet recorded, such as the 0.35 of the first
        // case, becomes a step here.
        edits.endMoveCaptions();
        const Captions last = model.document().captions();

        QStringList steps;
        for (int i = 0; i < stack.count(); ++i)
            steps << stack.text(i);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(stack.index(), c.index);
        EXPECT_EQ(last.height, c.height);
        while (stack.canUndo())
            stack.undo();
        EXPECT_EQ(model.document().captions(), opened);
        // Goes to the case's own index, not to the end: in the undo case `last` was taken with the
        // drag undone, at step 1 of 2.
        stack.setIndex(c.index);
        EXPECT_EQ(model.document().captions(), last);
    }
}

TEST_F(EditorUndo, EveryStepOfARandomSessionUndoesAndRedoes)
{
    // The fixed seed repeats the same session on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    // Gives 0 to `count - 1`, so `count` must be at least 1; the selection below therefore checks
    // for a document without lines first.
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    Captions captions = numberedDocument(12);
    // Some words have no end time, so the session also covers captions with open ends.
    for (const int word : {3, 9, 15})
        captions.words[word].e.reset();
    open(captions, 40);
    const QByteArray start = json(model.document().captions());

    constexpr int edits = 60;
    int made = 0;
    for (int i = 0; i < edits; ++i) {
        const int before = stack.count();
        const int lines = int(model.document().lines().size());
        model.select(lines ? std::optional<int>(pick(lines)) : std::nullopt, false);
        model.playback().seek(pick(400) / 10.0);
        switch (pick(8)) {
        case 0: model.edits().commitText(model.selection().value_or(0), QStringLiteral("w%1 and more").arg(i)); break;
        case 1: model.edits().deleteSelected(); break;
        case 2: model.edits().newAtPlayhead(); model.edits().addCaption(QStringLiteral("added %1").arg(i)); break;
        // Shifts by -1.0 to 0.9, so captions move both earlier and later.
        case 3: model.edits().shiftTimes(EditorEdits::ShiftScope::selectedOnward, pick(20) / 10.0 - 1); break;
        case 4: model.edits().splitAtPlayhead(); break;
        case 5: model.edits().joinWithNext(); break;
        case 6: model.edits().setSigner(pick(2) ? QStringLiteral("Ana") : QStringLiteral("Ben")); break;
        case 7: model.edits().setPosition(QStringLiteral("Move Captions"), Captions::Position::custom, pick(10) / 10.0); break;
        }
        // An edit that changes nothing adds no step, so the real steps are counted instead of
        // assuming 60.
        made += stack.count() - before;
        // The lines kept by the document must equal a fresh layout of its captions after every
        // edit, undo and redo.
        ASSERT_EQ(model.document().lines(), model.document().captions().captionLines(styles.style().clearAfter)) << i;
    }
    // Guards against a session of mostly empty edits, which would prove little: more than 30 of
    // the 60 must count.
    ASSERT_GT(made, edits / 2);
    ASSERT_EQ(stack.count(), made);
    const QByteArray end = json(model.document().captions());

    const auto laidOut = [&] { return model.document().lines() == model.document().captions().captionLines(styles.style().clearAfter); };
    for (int i = 0; i < made; ++i) {
        stack.undo();
        ASSERT_TRUE(laidOut()) << i;
    }
    EXPECT_EQ(json(model.document().captions()), start);
    for (int i = 0; i < made; ++i) {
        stack.redo();
        ASSERT_TRUE(laidOut()) << i;
    }
    EXPECT_EQ(json(model.document().captions()), end);
}

}  // namespace
