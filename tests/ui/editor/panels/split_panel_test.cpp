/*
 * Checks splitting a caption from the bare arithmetic up to the clicked panel. FlowLayout places
 * sizes in rows, and SplitChoice works out from the captions, a caption index and a word index
 * which words fall in each part. The panel shows one button for each word, writes a clicked word
 * to the editor and redraws from the editor's state, so the widget tests settle before they look
 * at the buttons again. Return or the panel's last button splits; Escape cancels.
 */
#include "ui/editor/panels/flow_layout.h"
#include "ui/editor/panels/split_choice.h"
#include "ui/editor/panels/split_panel.h"
#include "ui/editor/panels/split_word_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/elided_label.h"

#include "fake_panel_editor.h"
#include "screen_harness.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;
using Row = FlowLayout::Row;
using Word = SplitChoice::WordButton;

TEST(FlowLayout, RowsWrapBeforeTheItemThatWouldOverflow)
{
    struct Case {
        const char* name;
        std::vector<QSizeF> sizes;
        double width;
        std::vector<Row> rows;
    };
    // A row lists each item's index and x, then the row's top, width and height. With a spacing of
    // 6 the second item starts at 50 + 6 = 56 and ends at 116; the third would end at 192, so it
    // drops to 30 + 6 = 36. Ending exactly at the limit still fits: 57 + 6 + 57 = 120.
    const Case cases[] = {
        {"none", {}, 120, {}},
        {"wraps the third", {{50, 20}, {60, 30}, {70, 20}}, 120, {{{{0, 0}, {1, 56}}, 0, 116, 30}, {{{2, 0}}, 36, 70, 20}}},
        {"an item ending at the edge stays", {{57, 20}, {57, 20}}, 120, {{{{0, 0}, {1, 63}}, 0, 120, 20}}},
        {"a wide item gets a row of its own", {{200, 20}, {10, 20}}, 120, {{{{0, 0}}, 0, 200, 20}, {{{1, 0}}, 26, 10, 20}}},
        {"a wide first item is not pushed down", {{200, 20}}, 120, {{{{0, 0}}, 0, 200, 20}}},
        {"an open width keeps one row", {{50, 20}, {60, 30}, {70, 20}}, std::numeric_limits<double>::infinity(),
         {{{{0, 0}, {1, 56}, {2, 122}}, 0, 192, 30}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlowLayout::rows(c.sizes, c.width, 6), c.rows) << c.name;
}

TEST(FlowLayout, SizeIsTheProposedWidthOrTheWidestRow)
{
    // A proposed width is returned as it is, even with no items. Without one the width is that of
    // the single row, 50 + 6 + 60 + 6 + 70 = 192.
    EXPECT_EQ(FlowLayout::sizeThatFits({}, 300, 6), QSizeF(300, 0));
    EXPECT_EQ(FlowLayout::sizeThatFits({}, std::nullopt, 6), QSizeF(0, 0));
    EXPECT_EQ(FlowLayout::sizeThatFits({{50, 20}, {60, 30}, {70, 20}}, std::nullopt, 6), QSizeF(192, 30));
    // Two rows: 30 + 6 + 20 = 56 high.
    EXPECT_EQ(FlowLayout::sizeThatFits({{50, 20}, {60, 30}, {70, 20}}, 120, 6), QSizeF(120, 56));
}

// Borrows the fake editor to turn texts into caption lines. They are returned by value, so they
// outlive that editor.
std::vector<Captions::Line> linesOf(const QStringList& texts)
{
    FakePanelEditor editor;
    editor.showCaptions(texts);
    return editor.shownLines;
}

TEST(SplitChoice, MarksTheWordsOfEachPartAndPreviewsBoth)
{
    const auto lines = linesOf({QStringLiteral("Hello"), QStringLiteral("we meet at\nthe harbour")});

    // Split index 2 is the third word, "at". The line break in the text separates words like a
    // space, and the previews join them with spaces.
    const SplitChoice third = *SplitChoice::of(lines, 1, 2, std::nullopt);
    EXPECT_EQ(third.title, QStringLiteral("Split caption 2"));
    EXPECT_EQ(third.instruction, QStringLiteral("Click the word that starts the second caption."));
    // The flags are scissors, then second part. Only the word that starts the second part carries
    // the scissors.
    EXPECT_EQ(third.words, (std::vector<Word>{{QStringLiteral("we"), false, false},
                                              {QStringLiteral("meet"), false, false},
                                              {QStringLiteral("at"), true, true},
                                              {QStringLiteral("the"), false, true},
                                              {QStringLiteral("harbour"), false, true}}));
    EXPECT_EQ(third.first, QStringLiteral("1. we meet"));
    EXPECT_EQ(third.second, QStringLiteral("2. at the harbour"));

    // With one word, index 1 lies past the last word: nothing is marked and the second preview
    // keeps only its number.
    const SplitChoice one = *SplitChoice::of(lines, 0, 1, 83.456);
    EXPECT_EQ(one.words, (std::vector<Word>{{QStringLiteral("Hello"), false, false}}));
    EXPECT_EQ(one.first, QStringLiteral("1. Hello"));
    EXPECT_EQ(one.second, QStringLiteral("2. "));
    EXPECT_EQ(one.instruction, QStringLiteral("Click the word that starts the second caption. They meet at the red "
                                              "line (1:23.46)."));

    // No caption, an index past the last line and a negative index all give no choice.
    EXPECT_FALSE(SplitChoice::of(lines, std::nullopt, 1, std::nullopt));
    EXPECT_FALSE(SplitChoice::of(lines, 2, 1, std::nullopt));
    EXPECT_FALSE(SplitChoice::of(lines, -1, 1, std::nullopt));
    // Splitting before word 0 would leave the first caption empty.
    EXPECT_FALSE(SplitChoice::movesSplit(0));
    EXPECT_TRUE(SplitChoice::movesSplit(1));
}

class SplitPanelTest : public testing::Test {
protected:
    // The panel is built before this runs, so it has to take up the split that is set here. The
    // fixed width decides where the words wrap.
    void SetUp() override
    {
        editor.showCaptions({QStringLiteral("Hello"),
                             QStringLiteral("Tomorrow we meet at the old harbour & walk up to the lighthouse "
                                            "before the sun goes down")});
        editor.splittingCaption = 1;
        editor.splitWord = 1;
        panel->setFixedWidth(560);
        window = std::make_unique<Backdrop>(panel);
    }

    // Asked for anew at each call, because the buttons can change with the caption.
    QList<SplitWordButton*> words() const { return panel->findChildren<SplitWordButton*>(); }
    // In the order the flow lays them out.
    SplitWordButton* word(int index) const
    {
        // Needs at least one word button and a valid index; the first button leads to the widget
        // whose layout holds them all.
        const QLayout* flow = words().first()->parentWidget()->layout();
        return qobject_cast<SplitWordButton*>(flow->itemAt(index)->widget());
    }

    FakePanelEditor editor;
    SplitPanel* panel = new SplitPanel(editor);
    std::unique_ptr<Backdrop> window;
};

TEST_F(SplitPanelTest, ClickingAWordMovesTheSplitButNeverToTheFirstWord)
{
    // The lone "&" counts as a word.
    ASSERT_EQ(words().size(), 18);
    saveScreen(*panel, QStringLiteral("split"), QStringLiteral("opened"));

    // Close to the button's corner, so the click need not hit the text.
    QTest::mouseClick(word(2), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_EQ(editor.splitWord, 2);
    EXPECT_TRUE(word(2)->word().scissors);
    // Word 1 belonged to the second part while the split stood at 1; moving it to 2 hands the word
    // to the first part.
    EXPECT_FALSE(word(1)->word().second);
    EXPECT_TRUE(word(17)->word().second);
    EXPECT_TRUE(panel->findChild<ElidedLabel*>()->text().startsWith(QStringLiteral("1. Tomorrow we")));
    saveScreen(*panel, QStringLiteral("split"), QStringLiteral("third-word"));

    // Word 0 can't start the second caption, so the split stays at 2.
    QTest::mouseClick(word(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(editor.splitWord, 2);
}

TEST_F(SplitPanelTest, WordsWrapIntoRowsWithinThePanel)
{
    int rows = 0;
    // No button sits at -1, so the first one counts as a new row.
    int lastTop = -1;
    for (int index = 0; index < static_cast<int>(words().size()); ++index) {
        SplitWordButton* button = word(index);
        EXPECT_LE(button->geometry().right(), button->parentWidget()->width()) << index;
        // Counts rows by changes of the top edge, which works because word() goes through the
        // buttons in layout order.
        if (button->y() != lastTop) {
            ++rows;
            lastTop = button->y();
        }
    }
    EXPECT_GE(rows, 2);
}

TEST_F(SplitPanelTest, ReturnSplitsAtTheChosenWordAndEscapeCancels)
{
    word(0)->parentWidget()->setFocus();
    // Set in the editor with no settle before the key, so Return has to use the editor's current
    // word, not what the panel last drew.
    editor.splitWord = 4;
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(editor.splits, (std::vector<std::pair<int, int>>{{1, 4}}));

    // Set again so that Escape has a split to cancel, whatever the finished one left behind.
    editor.splittingCaption = 1;
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(editor.splittingCaption);
    EXPECT_EQ(editor.splits.size(), 1u);
}

TEST_F(SplitPanelTest, AOneWordCaptionShowsItsWordWithoutScissors)
{
    // Set before setSplitting, so the red line is there when the panel turns to the other caption.
    editor.redLine = 83.456;
    editor.setSplitting(0);
    settle();
    ASSERT_EQ(words().size(), 1);
    EXPECT_EQ(words().front()->word(), (Word{QStringLiteral("Hello"), false, false}));
    QTest::mouseClick(words().front(), Qt::LeftButton);
    settle();
    EXPECT_EQ(editor.splitWord, 1);
    saveScreen(*panel, QStringLiteral("split"), QStringLiteral("one-word-with-red-line"));

    // The last capsule button is the one that splits. The one-word caption is still passed on,
    // with word 1.
    QTest::mouseClick(panel->findChildren<CapsuleButton*>().back(), Qt::LeftButton);
    EXPECT_EQ(editor.splits, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(SplitPanelTest, ACaptionThatIsGoneShowsAnEmptyPanel)
{
    // Caption 1 was being split and only caption 0 is left, so the index now points past the end.
    editor.showCaptions({QStringLiteral("Hello")});
    settle();
    EXPECT_TRUE(words().empty());
    // The labels still exist and are only hidden, so visibility is what counts.
    for (QLabel* label : panel->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible());
}

}  // namespace
