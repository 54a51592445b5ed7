#include "editor_screen_fixture.h"
#include "paint_spy.h"

#include "ui/editor/list/caption_list_model.h"
#include "ui/editor/clock_text.h"
#include "ui/editor/list/reading_speed_color.h"
#include "ui/kit/theme.h"

#include <QAbstractItemModelTester>
#include <QPaintEvent>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using ScreenHarness::settle;

TEST(ReadingSpeedColor, OrangeWhenFastRedWhenTooFast)
{
    const QColor plain = Theme::secondaryText;
    const std::pair<ReadingSpeed::Level, QColor> cases[] = {
        {ReadingSpeed::Level::easy, plain},
        {ReadingSpeed::Level::fast, Theme::orange},
        {ReadingSpeed::Level::tooFast, Theme::red},
    };
    for (const auto& [level, color] : cases)
        EXPECT_EQ(readingSpeedColor(level, plain), color) << int(level);
}

// The contrast of two colours as people read it (relative luminance in sRGB).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On the selected row's accent the figure reads at least as well as the
// row's own white texts, and a fast or too fast one still shows its colour.
TEST(ReadingSpeedLook, TheSelectedRowsFigureReadsAndKeepsItsWarning)
{
    const double rowTexts = contrast(Theme::accentText, Theme::accent);
    for (const ReadingSpeed::Level level :
         {ReadingSpeed::Level::easy, ReadingSpeed::Level::fast, ReadingSpeed::Level::tooFast}) {
        SCOPED_TRACE(int(level));
        const ReadingSpeedLook selected = readingSpeedLook(level, true, Theme::accentText);
        EXPECT_GE(contrast(selected.text, selected.capsule.value_or(Theme::accent)), rowTexts);
        if (level != ReadingSpeed::Level::easy) {
            const QColor warning = readingSpeedColor(level, {});
            EXPECT_TRUE(selected.text == warning || selected.capsule == warning);
        }
        const ReadingSpeedLook plain = readingSpeedLook(level, false, Theme::secondaryText);
        EXPECT_EQ(plain.text, readingSpeedColor(level, Theme::secondaryText));
        EXPECT_FALSE(plain.capsule);
    }
}

TEST(ClockText, MinutesAndTenths)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0:00.0"},      {-3, "0:00.0"},     {std::nan(""), "0:00.0"}, {75.5, "1:15.5"},
        {3600, "60:00.0"},  {59.96, "1:00.0"},  {9.04, "0:09.0"},         {119.97, "2:00.0"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clockText(seconds), QString::fromUtf8(text)) << seconds;
}

using CaptionListScreen = EditorScreenTest;

// During playback the playhead moves with every frame: only the rows whose
// look it changes (the row at the playhead, the bold text of a line it goes
// into or out of) are painted again.
TEST_F(CaptionListScreen, APlayheadMoveRepaintsOnlyTheRowsItChanges)
{
    openEditor(numberedDocument(6));
    settle();
    PaintSpy spy(view->captionList()->view()->viewport());
    struct Case {
        double playhead;
        std::set<int> repainted;
    };
    // The captions last from 2i to 2i + 1.5; the playhead starts in the first.
    const Case cases[] = {
        {0.7, {}}, {1.7, {0}}, {2.2, {1}}, {4.2, {1, 2}}, {10.2, {2, 5}}, {10.9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playhead);
        spy.painted = {};
        model.playback().seek(c.playhead);
        settle();
        for (int row = 0; row < 6; ++row) {
            const QRect inside = view->captionList()->rowRect(row).adjusted(0, 2, 0, -2);
            EXPECT_EQ(spy.painted.intersects(inside), c.repainted.contains(row)) << "row " << row;
        }
    }
}

// Choosing another caption, by a click or by the model, repaints the row
// it leaves and the row it takes (the playhead follows into that one), not
// the whole list.
TEST_F(CaptionListScreen, ASelectionChangeRepaintsOnlyTheRowsItChanges)
{
    openEditor(numberedDocument(6));
    model.select(0, true);
    settle();
    PaintSpy spy(view->captionList()->view()->viewport());
    struct Case {
        const char* name;
        std::function<void()> select;
        std::set<int> repainted;
    };
    const Case cases[] = {
        {"a click", [&] { clickRow(3); }, {0, 3}},
        {"the model", [&] { model.select(1, true); }, {1, 3}},
        {"none", [&] { model.select(std::nullopt, false); }, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy.painted = {};
        c.select();
        settle();
        for (int row = 0; row < 6; ++row) {
            const QRect inside = view->captionList()->rowRect(row).adjusted(0, 2, 0, -2);
            EXPECT_EQ(spy.painted.intersects(inside), c.repainted.contains(row)) << "row " << row;
        }
    }
}

TEST_F(CaptionListScreen, UpdatesRowsInPlaceAndKeepsTheSelection)
{
    openEditor(numberedDocument(6));
    CaptionListModel* rows = view->captionList()->rows();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QItemSelectionModel* selection = view->captionList()->view()->selectionModel();

    clickRow(3);
    EXPECT_EQ(model.selection(), 3);
    model.edits().commitText(3, QStringLiteral("three changed"));
    settle();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    EXPECT_EQ(rows->data(rows->index(3), Qt::DisplayRole).toString(), QStringLiteral("three changed"));
    EXPECT_TRUE(selection->isRowSelected(3));

    model.select(1, false);
    model.edits().deleteSelected();
    settle();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    EXPECT_EQ(rows->rowCount(), 5);
    EXPECT_TRUE(selection->isRowSelected(1));

    stack.undo();
    settle();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(rows->rowCount(), 6);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(CaptionListScreen, ShowsTheTypingOnTheSelectedRow)
{
    openEditor(numberedDocument(3));
    typeOver(QStringLiteral("typed words"));
    CaptionListModel* rows = view->captionList()->rows();
    EXPECT_EQ(rows->data(rows->index(0), Qt::DisplayRole).toString(), QStringLiteral("typed words"));
    EXPECT_EQ(rows->line(0).text, QStringLiteral("c0 x0"));
}

TEST_F(CaptionListScreen, StaysOnALongDocument)
{
    openEditor(numberedDocument(3000), 6100, true);
    clickRow(2);
    EXPECT_EQ(model.selection(), 2);
    model.select(2500, true);
    settle();
    QListView* list = view->captionList()->view();
    EXPECT_TRUE(list->viewport()->rect().contains(view->captionList()->rowRect(2500).center()));
    ScreenHarness::saveScreen(*view, QStringLiteral("editor"), QStringLiteral("long"));
}

// A caption typed after the last one is selected before its row exists;
// the list still brings the new row into view, also when the selection has
// gone on to the next new caption by the time the screen hears of it.
TEST_F(CaptionListScreen, RevealsACaptionAddedAfterTheLast)
{
    const struct {
        const char* name;
        double duration;
        std::optional<int> selection;  // after Return
    } cases[] = {
        {"the video ends soon after: no further caption", 121, 60},
        {"the video goes on: the next new caption is prepared", 300, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor(numberedDocument(60), c.duration);
        model.select(59, true);
        settle();
        QListView* list = view->captionList()->view();
        ASSERT_TRUE(list->viewport()->rect().contains(view->captionList()->rowRect(59).center()));
        key(view.get(), Qt::Key_G);
        ASSERT_EQ(view->focus(), EditorView::Field::text);
        QTest::keyClicks(box(), QStringLiteral("added"));
        key(box(), Qt::Key_Return);
        ASSERT_EQ(model.document().lines().size(), 61u);
        ASSERT_EQ(model.selection(), c.selection);
        EXPECT_TRUE(list->viewport()->rect().contains(view->captionList()->rowRect(60)));
    }
    ScreenHarness::saveScreen(*view, QStringLiteral("editor"), QStringLiteral("added-after-last"));
}

}  // namespace
