/*
 * Checks the panel that sets how captions look, from its preset tiles, colour wells, line and size
 * controls to the picker for the captions' place. One test examines the place choices without any
 * widgets; the others open the panel on a real style store, backed by a temporary defaults file,
 * and on a fake editor that records placings. Input goes through clicks, keys and the colour
 * chooser, and the tests then compare the stored style with what the panel shows. Styles set
 * before open() are what the panel starts from.
 */
#include "captions/color_from_hex.h"
#include "captions/style_store.h"
#include "platform/user_defaults.h"
#include "ui/editor/panels/look_panel.h"
#include "ui/editor/panels/look_presets.h"
#include "ui/editor/panels/place_choices.h"
#include "ui/editor/panels/preset_tile.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/color_well.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/toggle.h"

#include "fake_panel_editor.h"
#include "screen_harness.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;
using Position = Captions::Position;
using Placement = CaptionStyle::Placement;
using Background = CaptionStyle::Background;

// Finds a preset by its exact name. A wrong name throws, which fails the test at once instead of
// comparing with some other look.
const CaptionStyle::Look& look(const QString& name)
{
    for (const CaptionStyle::Look& look : LookPresets::presets()) {
        if (look.name == name)
            return look;
    }
    throw std::invalid_argument("no such look");
}

// A bar offers only top and bottom, so any other position has to be shown as one of these two: a
// height of 0.3 counts as top, 0.5 as bottom.
TEST(PlaceChoices, OfferMiddleOnTheVideoAndWhereDraggedOnlyWhileSelected)
{
    struct Case {
        const char* name;
        Position position;
        // Matters only for a custom position. Without it there is no dragged place to offer, and
        // the choice falls back to "Bottom".
        std::optional<double> height;
        Placement placement;
        QStringList texts;
        QString selected;
    };
    const Case cases[] = {
        {"middle on a bar shows as bottom", Position::middle, {}, Placement::bar, {"Top", "Bottom"}, "Bottom"},
        {"middle on the video", Position::middle, {}, Placement::onVideo, {"Top", "Middle", "Bottom"}, "Middle"},
        {"dragged on the video", Position::custom, 0.3, Placement::onVideo, {"Top", "Middle", "Bottom", "Where dragged"},
         "Where dragged"},
        {"dragged high on a bar", Position::custom, 0.3, Placement::bar, {"Top", "Bottom"}, "Top"},
        {"dragged low on a bar", Position::custom, 0.5, Placement::bar, {"Top", "Bottom"}, "Bottom"},
        {"dragged without a height", Position::custom, {}, Placement::onVideo, {"Top", "Middle", "Bottom"}, "Bottom"},
    };
    for (const Case& c : cases) {
        Captions captions;
        captions.position = c.position;
        captions.height = c.height;
        CaptionStyle style;
        style.placement = c.placement;
        const PlaceChoices places = PlaceChoices::of(captions, style);
        QStringList texts;
        for (const PlaceChoices::Choice& choice : places.choices)
            texts.append(choice.text);
        EXPECT_EQ(texts, c.texts) << c.name;
        // The index is used on the next line, so a negative one, meaning no selection, has to stop
        // the test here.
        ASSERT_GE(places.selected, 0) << c.name;
        EXPECT_EQ(texts[places.selected], c.selected) << c.name;
    }
}

class LookPanelTest : public testing::Test {
protected:
    // Without callbacks the panel opens as the popover, with them as the sheet for saving. The
    // panel is handed to the window and not deleted here, so after window.reset() the pointer must
    // not be used until the next open().
    void open(std::function<void()> onSave = {}, std::function<void()> onCancel = {})
    {
        panel = new LookPanel(store, editor, std::move(onSave), std::move(onCancel));
        window = std::make_unique<Backdrop>(panel, 0);
    }

    // Gives null when no tile has this name, so a name passed on to a click has to match a preset
    // exactly.
    PresetTile* tile(const QString& name) const
    {
        for (PresetTile* tile : panel->tiles()) {
            if (tile->look().name == name)
                return tile;
        }
        return nullptr;
    }

    // Returns a list rather than one name, so that a test notices two marked tiles as well as
    // none.
    QStringList marked() const
    {
        QStringList names;
        for (PresetTile* tile : panel->tiles()) {
            if (tile->current())
                names.append(tile->look().name);
        }
        return names;
    }

    // Changes a copy of the stored style and sets it as a whole, so the fields that the change
    // leaves alone keep their values.
    void setStyle(const std::function<void(CaptionStyle&)>& change)
    {
        CaptionStyle style = store.style();
        change(style);
        store.setStyle(style);
        settle();
    }

    // The order of these members matters. The defaults need the folder's path and the store needs
    // the defaults, so they are built in this order. The window comes last and is destroyed first,
    // while the store and the editor that the panel was given still exist.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    StyleStore store{defaults};
    FakePanelEditor editor;
    LookPanel* panel = nullptr;
    std::unique_ptr<Backdrop> window;
};

TEST_F(LookPanelTest, PickingALookKeepsSizeLinesAndRollUpAndMarksItsTile)
{
    // Size, lines and roll-up are to survive the click below. Bold and alignment are set to values
    // that the look must replace.
    setStyle([](CaptionStyle& style) {
        style.size = 7.25;
        style.lines = 3;
        style.roll = true;
        style.bold = false;
        style.align = CaptionStyle::Align::left;
    });
    open();
    EXPECT_TRUE(marked().isEmpty());
    saveScreen(*panel, QStringLiteral("look"), QStringLiteral("no-look-marked"));

    QTest::mouseClick(tile(QStringLiteral("Black bar")), Qt::LeftButton);
    settle();
    const CaptionStyle& style = store.style();
    // Applying the look once more changes nothing, so every field it sets already has its value.
    // This can't show that the other fields were kept, hence the separate checks that follow.
    EXPECT_EQ(style, LookPresets::applying(style, look(QStringLiteral("Black bar"))));
    EXPECT_EQ(style.size, 7.25);
    EXPECT_EQ(style.lines, 3);
    EXPECT_EQ(style.roll, true);
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(style.align, CaptionStyle::Align::center);
    // Reads the style back from the defaults, to show that it was saved and not only held by the
    // store.
    EXPECT_EQ(StyleStore::load(defaults), style);
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Black bar")});
    // The look puts the captions on a bar, which renames the well for the box colour and takes
    // "Middle" out of the places.
    EXPECT_EQ(panel->boxWell()->title(), QStringLiteral("Bar"));
    EXPECT_FALSE(panel->placePicker()->segments().contains(QStringLiteral("Middle")));
    saveScreen(*panel, QStringLiteral("look"), QStringLiteral("black-bar"));
}

TEST_F(LookPanelTest, AColourPickedByHandUnmarksTheLook)
{
    open();
    QTest::mouseClick(tile(QStringLiteral("Outline")), Qt::LeftButton);
    settle();
    ASSERT_EQ(marked(), QStringList{QStringLiteral("Outline")});

    QTest::mouseClick(panel->textWell(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(panel->textWell()->chooser());
    panel->textWell()->chooser()->setCurrentColor(QColor::fromRgbF(0.2F, 0.5F, 1.0F));
    settle();
    // The parts become bytes: 0.2 of 255 is 51, hex 33; 0.5 rounds to 128, hex 80; and 1.0 is FF.
    EXPECT_EQ(store.style().textColor, QStringLiteral("3380FF"));
    EXPECT_TRUE(marked().isEmpty());

    // The colour of another look makes that look the current one.
    panel->textWell()->chooser()->setCurrentColor(QColor(0xFF, 0xD6, 0x0A));
    settle();
    // No click went to this tile: the mark follows from the values of the style, not from the tile
    // chosen last.
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Yellow")});
    panel->textWell()->chooser()->close();
}

// Every colour tried shows at once; Cancel takes them all back, stored and
// shown, and OK keeps the last one.
TEST_F(LookPanelTest, CancelInTheColourChooserPutsBackTheColourFromBefore)
{
    open();
    const QString before = store.style().textColor;
    // If the style already had the colour to be tried, the Cancel case would pass without anything
    // being put back.
    ASSERT_NE(before, QStringLiteral("3380FF"));
    // Cancel has to come first, because OK leaves the new colour in the store and "before" would
    // no longer be the colour that the chooser opened with.
    const std::pair<QDialogButtonBox::StandardButton, QString> cases[] = {
        {QDialogButtonBox::Cancel, before},
        {QDialogButtonBox::Ok, QStringLiteral("3380FF")},
    };
    for (const auto& [button, kept] : cases) {
        SCOPED_TRACE(button == QDialogButtonBox::Ok ? "OK" : "Cancel");
        QTest::mouseClick(panel->textWell(), Qt::LeftButton);
        settle();
        // Closing may delete the dialog. The guarded pointer then turns null, so the check after
        // the click accepts a dialog that is gone as well as one that is hidden.
        const QPointer<QColorDialog> chooser = panel->textWell()->chooser();
        ASSERT_TRUE(chooser);
        chooser->setCurrentColor(QColor(0x33, 0x80, 0xFF));
        settle();
        ASSERT_EQ(store.style().textColor, QStringLiteral("3380FF"));
        QTest::mouseClick(chooser->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
        settle();
        EXPECT_FALSE(chooser && chooser->isVisible());
        EXPECT_EQ(store.style().textColor, kept);
        EXPECT_EQ(StyleStore::load(defaults).textColor, kept);
        EXPECT_EQ(panel->textWell()->color(), colorFromHex(kept));
    }
}

TEST_F(LookPanelTest, TheBoxColourIsOnlyForBarsAndBoxes)
{
    open();
    QTest::mouseClick(tile(QStringLiteral("Outline")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel->boxWell()->isEnabled());
    EXPECT_EQ(panel->boxWell()->title(), QStringLiteral("Box"));
    saveScreen(*panel, QStringLiteral("look"), QStringLiteral("outline"));

    QTest::mouseClick(tile(QStringLiteral("Black box")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->boxWell()->isEnabled());
}

// With one line the toggle is disabled, but the stored roll-up stays on and shows again as soon as
// there are more lines.
TEST_F(LookPanelTest, RollUpNeedsTwoLinesAndKeepsItsValue)
{
    setStyle([](CaptionStyle& style) {
        style.lines = 2;
        style.roll = true;
    });
    open();
    QComboBox* lines = panel->linesPicker();
    // The entries run from one line to five, so the entry at index i stands for i + 1 lines.
    ASSERT_EQ(lines->count(), 5);
    EXPECT_EQ(lines->itemText(0), QStringLiteral("1 line at a time"));
    EXPECT_EQ(lines->itemText(4), QStringLiteral("5 lines"));

    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Up);
    settle();
    EXPECT_EQ(store.style().lines, 1);
    EXPECT_FALSE(panel->rollToggle()->isEnabled());
    EXPECT_EQ(store.style().roll, true);
    saveScreen(*panel, QStringLiteral("look"), QStringLiteral("one-line"));

    // Two steps down from one line give three.
    QTest::keyClick(lines, Qt::Key_Down);
    QTest::keyClick(lines, Qt::Key_Down);
    settle();
    EXPECT_EQ(store.style().lines, 3);
    EXPECT_TRUE(panel->rollToggle()->isEnabled());
    EXPECT_TRUE(panel->rollToggle()->isChecked());

    QTest::mouseClick(panel->rollToggle(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store.style().roll, false);
}

TEST_F(LookPanelTest, TheSizeMovesInQuarterStepsBetweenThreeAndTen)
{
    open();
    QSlider* size = panel->sizeSlider();
    size->setFocus();
    QTest::keyClick(size, Qt::Key_End);
    settle();
    // Exact comparison works here because quarters have no rounding error in binary.
    EXPECT_EQ(store.style().size, 10.0);
    QTest::keyClick(size, Qt::Key_Left);
    settle();
    EXPECT_EQ(store.style().size, 9.75);
    QTest::keyClick(size, Qt::Key_Home);
    settle();
    EXPECT_EQ(store.style().size, 3.0);
    // The test looks through all labels of the panel for the one that shows the size, with one
    // decimal even for a whole number.
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) { return label->text() == "3.0"; }));
}

TEST_F(LookPanelTest, ChoosingAPlaceIsOneStepOfTheDocumentAndTheNewDefault)
{
    // Middle is not offered on a bar, so the picker starts on "Bottom" at index 1, though the
    // document still says middle.
    editor.document.position = Position::middle;
    setStyle([](CaptionStyle& style) { style.placement = Placement::bar; });
    open();
    SegmentedControl* place = panel->placePicker();
    EXPECT_EQ(place->segments(), (QStringList{QStringLiteral("Top"), QStringLiteral("Bottom")}));
    EXPECT_EQ(place->currentIndex(), 1);

    QTest::mouseClick(place, Qt::LeftButton, {}, place->segmentRect(0).center());
    settle();
    // Comparing the whole list shows that the click made exactly one step, with its name and
    // without a height.
    EXPECT_EQ(editor.placings,
              (std::vector<FakePanelEditor::Placing>{{QStringLiteral("Move Captions"), Position::top, std::nullopt}}));
    EXPECT_EQ(Captions::defaultPosition(), Position::top);
    EXPECT_EQ(place->currentIndex(), 0);
}

TEST_F(LookPanelTest, WhereDraggedIsOfferedOnlyOnTheVideo)
{
    editor.document.position = Position::custom;
    // On the video this height is a place of its own, the fourth choice. Once a look with a bar is
    // picked, 0.7 counts as low and the picker moves to "Bottom".
    editor.document.height = 0.7;
    setStyle([](CaptionStyle& style) { style.placement = Placement::onVideo; });
    open();
    EXPECT_EQ(panel->placePicker()->segments().last(), QStringLiteral("Where dragged"));
    EXPECT_EQ(panel->placePicker()->currentIndex(), 3);
    saveScreen(*panel, QStringLiteral("look"), QStringLiteral("where-dragged"));

    QTest::mouseClick(tile(QStringLiteral("Black bar")), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel->placePicker()->segments(), (QStringList{QStringLiteral("Top"), QStringLiteral("Bottom")}));
    EXPECT_EQ(panel->placePicker()->currentIndex(), 1);
}

TEST_F(LookPanelTest, TheSaveSheetAnswersEscapeAndReturnAndThePopoverHasNoButtons)
{
    open();
    EXPECT_TRUE(panel->findChildren<CapsuleButton*>().isEmpty());
    // Closes the popover before the same fixture opens the panel again as a sheet.
    window.reset();

    int saves = 0;
    int cancels = 0;
    open([&] { ++saves; }, [&] { ++cancels; });
    // The keys go to a control inside the sheet, so the test also shows that the focused picker
    // doesn't keep Escape and Return to itself.
    panel->linesPicker()->setFocus();
    QTest::keyClick(panel->linesPicker(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    QTest::keyClick(panel->linesPicker(), Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    saveScreen(*panel, QStringLiteral("look"), QStringLiteral("save-video-sheet"));
}

}  // namespace
