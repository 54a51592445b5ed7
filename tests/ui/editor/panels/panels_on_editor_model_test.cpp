// The panels on the real editor model: each action of theirs becomes the
// model's named undo step, and the model's changes reach them.

#include "ui/editor/panels/editor_model_panels.h"
#include "ui/editor/panels/jump_panel.h"
#include "ui/editor/panels/look_panel.h"
#include "ui/editor/panels/shift_times_panel.h"
#include "ui/editor/panels/split_panel.h"
#include "ui/editor/panels/split_word_button.h"
#include "ui/kit/segmented_control.h"

#include "editor/editor_fixture.h"
#include "screen_harness.h"

#include <QLayout>
#include <QLineEdit>
#include <QTest>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// Opens a 200 s video with two captions, at 1 to 3 s and 4 to 6 s, which the times and words
// expected below build on.
class PanelsOnEditorModel : public EditorTest {
protected:
    PanelsOnEditorModel()
    {
        open(document({caption("we meet at the old harbour", 1, 3), caption("see you there", 4, 6)}), 200);
        settle();
    }

    // Lists the undo steps' names by index, so one comparison checks both how many steps an action
    // made and what they are called.
    QStringList steps() const
    {
        QStringList names;
        for (int index = 0; index < stack.count(); ++index)
            names << stack.text(index);
        return names;
    }

    EditorModelPanels panels{model};
};

TEST_F(PanelsOnEditorModel, ShiftingMovesEveryCaptionAsOneStepEachTime)
{
    auto* panel = new ShiftTimesPanel(panels);
    Backdrop window(panel, 0);
    panel->amountField()->setFocus();
    QTest::keyClick(panel->amountField(), Qt::Key_Return);
    QTest::keyClick(panel->amountField(), Qt::Key_Return);
    settle();
    // Two equal names show that the second shift is a step of its own and is not merged into the
    // first.
    EXPECT_EQ(steps(), (QStringList{QStringLiteral("Shift Times"), QStringLiteral("Shift Times")}));
    // Return shifts by the panel's opening amount, 0.5 s earlier. Twice that takes the starts from
    // 1 to 0 and from 4 to 3.
    EXPECT_DOUBLE_EQ(model.document().lines().front().start, 0.0);
    EXPECT_DOUBLE_EQ(model.document().lines().back().start, 3.0);
}

TEST_F(PanelsOnEditorModel, JumpingMovesThePlayheadWithinTheVideo)
{
    int closed = 0;
    auto* panel = new JumpPanel(panels, [&] { ++closed; });
    Backdrop window(panel, 0);
    const auto jumpTo = [&](const QString& text) {
        panel->field()->selectAll();
        QTest::keyClick(panel->field(), Qt::Key_Backspace);
        QTest::keyClicks(panel->field(), text);
        QTest::keyClick(panel->field(), Qt::Key_Return);
        settle();
    };
    // Seconds may pass 59: 60 + 75 = 135.
    jumpTo(QStringLiteral("1:75"));
    EXPECT_EQ(model.playback().playhead(), 135);
    // 9:00 is 540 s, past the end, so the playhead stops at the video's 200 s and the panel's
    // callback still runs.
    jumpTo(QStringLiteral("9:00"));
    EXPECT_EQ(model.playback().playhead(), 200);
    EXPECT_EQ(closed, 2);
}

TEST_F(PanelsOnEditorModel, SplittingAtAClickedWordMakesOneStep)
{
    model.select(0, false);
    // beginSplit is given no caption, so the selection has to be made before it.
    model.edits().beginSplit();
    auto* panel = new SplitPanel(panels);
    panel->setFixedWidth(560);
    Backdrop window(panel);
    QList<SplitWordButton*> words = panel->findChildren<SplitWordButton*>();
    ASSERT_EQ(words.size(), 6);

    // The index follows the layout's order. The first button is used again at each call, so it
    // must still exist when this runs after a click.
    const auto wordAt = [&](int index) {
        return qobject_cast<SplitWordButton*>(words.first()->parentWidget()->layout()->itemAt(index)->widget());
    };
    QTest::mouseClick(wordAt(4), Qt::LeftButton);
    settle();
    EXPECT_EQ(model.splitAt(), 4);
    EXPECT_TRUE(wordAt(4)->word().scissors);
    saveScreen(*panel, QStringLiteral("split"), QStringLiteral("on-editor-model"));

    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Return);
    settle();
    EXPECT_EQ(steps(), QStringList{QStringLiteral("Split Caption")});
    // Word 4, counted from 0, is "old": words 0 to 3 stay in the first caption, 4 and 5 make the
    // second.
    EXPECT_EQ(lineTexts(model), (QStringList{QStringLiteral("we meet at the"), QStringLiteral("old harbour"),
                                             QStringLiteral("see you there")}));
    EXPECT_FALSE(model.splitting());
    // Searched for afresh, since words still holds the pointers from before the split.
    EXPECT_TRUE(panel->findChildren<SplitWordButton*>().isEmpty());
}

TEST_F(PanelsOnEditorModel, ChoosingAPlaceIsAMoveCaptionsStepAndUndoShowsTheOldPlace)
{
    auto* panel = new LookPanel(styles, panels);
    Backdrop window(panel, 0);
    SegmentedControl* place = panel->placePicker();
    const int bottom = static_cast<int>(place->segments().indexOf(QStringLiteral("Bottom")));
    place->setCurrentIndex(bottom);
    model.edits().setPosition(QStringLiteral("Move Captions"), Captions::Position::bottom, std::nullopt);
    // Drops whatever the setup above recorded, so that the click's step is the only one left to
    // count.
    stack.clear();
    settle();

    QTest::mouseClick(place, Qt::LeftButton, {}, place->segmentRect(0).center());
    settle();
    EXPECT_EQ(steps(), QStringList{QStringLiteral("Move Captions")});
    EXPECT_EQ(model.document().captions().position, Captions::Position::top);

    stack.undo();
    settle();
    // The picker follows the model's undone value here; nothing clicked it.
    EXPECT_EQ(place->currentIndex(), bottom);
}

}  // namespace
