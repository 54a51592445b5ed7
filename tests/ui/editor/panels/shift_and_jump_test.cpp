/*
 * Drives the shift and jump panels through typed keys and mouse clicks, against a fake editor that
 * records what they ask for. A shift combines the parsed amount, the sign from the direction
 * picker and the scope from the combo box, and arrives in editor.shifts. A jump parses a time,
 * arrives in editor.seeks and runs the panel's done callback, which in a popover closes it. Text
 * that can't be read must leave those records empty and the panel open.
 */
#include "ui/editor/panels/jump_panel.h"
#include "ui/editor/panels/shift_amount.h"
#include "ui/editor/panels/shift_times_panel.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/popover.h"
#include "ui/kit/segmented_control.h"

#include "fake_panel_editor.h"
#include "screen_harness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;
using Scope = PanelEditor::ShiftScope;
using Shift = FakePanelEditor::Shift;

// Matches the whole label and takes the first hit. A missing button is reported as a non-fatal
// failure and yields null, so the test itself runs on.
CapsuleButton* buttonTitled(QWidget& panel, const QString& title)
{
    for (CapsuleButton* button : panel.findChildren<CapsuleButton*>()) {
        if (button->label() == title)
            return button;
    }
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
}

TEST(ShiftAmount, ReadsPlainDecimalNumbersOnly)
{
    struct Case {
        const char16_t* text;
        std::optional<double> amount;
    };
    // An empty amount means the text is refused. The comma is a decimal sign, so "1,000.5" has two
    // of them and fails. Spaces and units are not trimmed, and hex, infinity and non-Latin digits
    // are refused, while an exponent is read.
    const Case cases[] = {
        {u"0.5", 0.5},   {u"0,25", 0.25}, {u"-1", -1.0},     {u"+.5", 0.5},      {u"2.", 2.0},
        {u"-0", -0.0},   {u" 0.5", {}},   {u"0.5 ", {}},     {u"0.5 s", {}},     {u"", {}},
        {u"inf", {}},    {u"nan", {}},    {u"1e3", 1000.0},      {u"0x10", {}},      {u"1,000.5", {}},
        {u"-", {}},      {u".", {}},      {u"١٢", {}},
    };
    for (const Case& c : cases) {
        const std::optional<double> amount = shiftAmount(c.text);
        EXPECT_EQ(amount, c.amount) << QString::fromUtf16(c.text).toStdString();
    }
    // -0.0 equals 0.0, so the comparison above can't tell whether the sign was kept; the sign bit
    // can.
    EXPECT_TRUE(std::signbit(*shiftAmount(u"-0")));
    // 400 nines lie beyond the largest double, about 1.8e308, and must give no amount rather than
    // infinity.
    EXPECT_FALSE(shiftAmount(QString(400, u'9')));
}

class ShiftTimesPanelTest : public testing::Test {
protected:
    // Empties the field before typing, so that an empty text really leaves it empty: typing no
    // keys would keep the old amount.
    void typeAmount(const QString& text)
    {
        QLineEdit* field = panel->amountField();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // The order of these members matters: the panel is built on the editor and the window on the
    // panel, and they are destroyed the other way round.
    FakePanelEditor editor;
    ShiftTimesPanel* panel = new ShiftTimesPanel(editor);
    Backdrop window{panel, 0};
};

TEST_F(ShiftTimesPanelTest, StartsWithHalfASecondEarlierForAllCaptions)
{
    EXPECT_EQ(panel->amountField()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(panel->directionPicker()->currentIndex(), 0);
    EXPECT_EQ(panel->scopePicker()->currentText(), QStringLiteral("All captions"));
    saveScreen(*panel, QStringLiteral("shift-times"), QStringLiteral("opened"));

    QTest::mouseClick(buttonTitled(*panel, QStringLiteral("Shift")), Qt::LeftButton);
    // Direction 0 means earlier, so the positive 0.5 in the field arrives as -0.5.
    EXPECT_EQ(editor.shifts, (std::vector<Shift>{{Scope::all, -0.5}}));
}

TEST_F(ShiftTimesPanelTest, TheTypedAmountIsSignedByTheDirectionAndReturnShifts)
{
    panel->amountField()->setFocus();
    typeAmount(QStringLiteral("0,25"));
    QTest::keyClick(panel->amountField(), Qt::Key_Return);

    QTest::mouseClick(panel->directionPicker(), Qt::LeftButton, {}, panel->directionPicker()->segmentRect(1).center());
    // The field keeps its text after a shift, so the same 0.25 goes out again, now with the later
    // direction's sign.
    QTest::keyClick(panel->amountField(), Qt::Key_Return);

    QTest::mouseClick(panel->directionPicker(), Qt::LeftButton, {}, panel->directionPicker()->segmentRect(0).center());
    typeAmount(QStringLiteral("-1"));
    QTest::keyClick(panel->amountField(), Qt::Key_Return);

    // A typed minus is multiplied with the direction: -1 under "earlier" becomes +1.0.
    EXPECT_EQ(editor.shifts, (std::vector<Shift>{{Scope::all, -0.25}, {Scope::all, 0.25}, {Scope::all, 1.0}}));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ShiftTimesPanelTest, AnAmountThatIsNotANumberShiftsNothingAndStays)
{
    for (const QString& typed : {QStringLiteral("0.5 s"), QStringLiteral(" 0.5"), QString()}) {
        typeAmount(typed);
        QTest::mouseClick(buttonTitled(*panel, QStringLiteral("Shift")), Qt::LeftButton);
        // The refused text stays as typed, so the user can correct it.
        EXPECT_EQ(panel->amountField()->text(), typed);
    }
    EXPECT_TRUE(editor.shifts.empty());
    saveScreen(*panel, QStringLiteral("shift-times"), QStringLiteral("unreadable-amount"));
}

TEST_F(ShiftTimesPanelTest, QuickButtonsShiftByTheirOwnSignedAmountInTheChosenScope)
{
    // Set to earlier, yet "+0.1 s" below still shifts later: the quick buttons ignore both the
    // direction and the typed amount.
    QTest::mouseClick(panel->directionPicker(), Qt::LeftButton, {}, panel->directionPicker()->segmentRect(0).center());
    panel->scopePicker()->setCurrentIndex(1);
    QTest::mouseClick(buttonTitled(*panel, QStringLiteral("+0.1 s")), Qt::LeftButton);
    panel->scopePicker()->setCurrentIndex(2);
    QTest::mouseClick(buttonTitled(*panel, QStringLiteral("-1.0 s")), Qt::LeftButton);
    EXPECT_EQ(editor.shifts, (std::vector<Shift>{{Scope::selectedOnward, 0.1}, {Scope::selected, -1.0}}));
    EXPECT_TRUE(buttonTitled(*panel, QStringLiteral("-0.1 s")));
    EXPECT_TRUE(buttonTitled(*panel, QStringLiteral("+1.0 s")));
    saveScreen(*panel, QStringLiteral("shift-times"), QStringLiteral("selected-caption-only"));
}

class JumpPanelTest : public testing::Test {
protected:
    // The panel member is already built when this runs, so the field must pick up the time later
    // than in the panel's constructor.
    void SetUp() override { editor.time = 83.456; }

    FakePanelEditor editor;
    int done = 0;
    JumpPanel* panel = new JumpPanel(editor, [this] { ++done; });
    std::unique_ptr<Backdrop> window;

    // Opening is left to each test, which puts it after SetUp has set the time.
    void open() { window = std::make_unique<Backdrop>(panel, 0); }
    void jumpTo(const QString& text)
    {
        QLineEdit* field = panel->field();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(JumpPanelTest, StartsWithThePlayheadsTime)
{
    open();
    // 83.456 s is 1 min 23.456 s, rounded to hundredths.
    EXPECT_EQ(panel->field()->text(), QStringLiteral("1:23.46"));
    saveScreen(*panel, QStringLiteral("jump"), QStringLiteral("opened"));
}

TEST_F(JumpPanelTest, ReturnJumpsToTheTypedTimeAndCloses)
{
    open();
    struct Case {
        QString text;
        double time;
    };
    // 1:75 is 60 + 75 s, and 1:02:03,5 is 3600 + 120 + 3.5 s. Spaces around a time are accepted,
    // unlike around a shift amount.
    const Case cases[] = {
        {QStringLiteral("1:75"), 135},
        {QStringLiteral("1:02:03,5"), 3723.5},
        {QStringLiteral(" 42 "), 42},
    };
    for (const Case& c : cases) {
        editor.seeks.clear();
        const int before = done;
        jumpTo(c.text);
        EXPECT_EQ(editor.seeks, std::vector<double>{c.time}) << c.text.toStdString();
        EXPECT_EQ(done, before + 1);
    }
}

TEST_F(JumpPanelTest, GoJumpsAndATimeThatCantBeReadKeepsThePanelOpen)
{
    open();
    QLineEdit* field = panel->field();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("soon"));
    QTest::mouseClick(buttonTitled(*panel, QStringLiteral("Go")), Qt::LeftButton);
    // Too many parts, a negative time and no text at all. The empty one comes last, which is why
    // the field is expected to be empty below.
    for (const QString& text : {QStringLiteral("1:2:3:4"), QStringLiteral("-5"), QString()})
        jumpTo(text);
    EXPECT_TRUE(editor.seeks.empty());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(field->text().isEmpty());
    jumpTo(QStringLiteral("soon"));
    saveScreen(*panel, QStringLiteral("jump"), QStringLiteral("unreadable-time"));

    // The panel must still work after refusals: the same field now takes a readable time.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("0:10"));
    QTest::mouseClick(buttonTitled(*panel, QStringLiteral("Go")), Qt::LeftButton);
    EXPECT_EQ(editor.seeks, std::vector<double>{10});
    EXPECT_EQ(done, 1);
}

TEST(JumpPopover, OpensWithTheTimeInTheFieldAndClosesAfterTheJump)
{
    FakePanelEditor editor;
    editor.time = 3725.5;
    QWidget window;
    auto* anchor = new CapsuleButton(QStringLiteral("Jump to…"), &window);
    window.resize(300, 80);
    window.show();
    // The content is built with the popover that shows it, so the jump's callback can close that
    // very popover.
    Popover popover([&](Popover& shown) { return new JumpPanel(editor, [&shown] { shown.close(); }); });
    popover.open(anchor);
    settle();
    auto* panel = qobject_cast<JumpPanel*>(popover.content());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->field()->text(), QStringLiteral("1:02:05.50"));
    EXPECT_TRUE(panel->field()->hasFocus());
    saveScreen(popover, QStringLiteral("jump"), QStringLiteral("in-popover"));

    // Typed without selecting first: the popover has to open with the old time selected, or these
    // keys would mix with 1:02:05.50 and not give 120 s.
    QTest::keyClicks(panel->field(), QStringLiteral("2:00"));
    QTest::keyClick(panel->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(editor.seeks, std::vector<double>{120});
    EXPECT_FALSE(popover.isVisible());
}

}  // namespace
