/*
 * Exercises single kit widgets, the font and symbol tables, and the popover in real windows. The
 * widget tests act through clicks, sizes and keys, then compare what the widget shows or reports.
 * The popover tests share a fixture whose toggle button opens a popover with newly built content,
 * and its counter tells a reopening from a popover that merely stayed open. Events are settled
 * after each action there, because opening, closing and moving may finish only when the event loop
 * runs.
 */
#include "ui/kit/capsule_button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/popover.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/symbols.h"

#include "screen_harness.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using ScreenHarness::settle;

// Walks the whole table: the set catches a name listed twice, and the font metrics catch a glyph
// that the icon font lacks. An unknown name must give a result that tests false, not some
// substitute glyph.
TEST(Symbols, EveryNameHasItsOwnEntryAndAGlyphOfTheIconFont)
{
    const QFontMetrics icons(Fonts::symbols(24));
    QSet<QStringView> names;
    for (const auto& [name, glyph] : Symbols::table()) {
        EXPECT_FALSE(names.contains(name)) << name.toString().toStdString();
        names.insert(name);
        EXPECT_TRUE(icons.inFont(glyph)) << name.toString().toStdString();
    }
    EXPECT_EQ(Symbols::glyph(u"scissors"), QChar(0xe14e));
    EXPECT_FALSE(Symbols::glyph(u"no.such.symbol"));
}

// QFontInfo describes the font that Qt really found, where QFont would only repeat the request. A
// missing family thus shows up here as the name of its fallback.
TEST(Fonts, TheRoundedAndMonospacedFamiliesAreInstalled)
{
    EXPECT_EQ(QFontInfo(Fonts::rounded(13)).family(), QStringLiteral("Quicksand"));
    EXPECT_EQ(QFontInfo(Fonts::mono(13)).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(QFontInfo(Fonts::rounded(13)).pixelSize(), 13);
}

// Qt takes a single ampersand in a button's text as the mark of a mnemonic, so `label()` has to
// give the text back unchanged. The focus is put in the field first, and the click must not move
// it.
TEST(CapsuleButton, AClickLeavesTheFocusInTheFieldAndAmpersandsShowAsThemselves)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* button = new CapsuleButton(QStringLiteral("Salt & Pepper"), &window);
    layout->addWidget(field);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    settle();

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(button->label(), QStringLiteral("Salt & Pepper"));
    // The button must be at least as wide as its whole label, ampersand included, in the font it
    // is measured with here.
    EXPECT_GE(button->width(), QFontMetrics(Fonts::rounded(13, QFont::Medium)).horizontalAdvance(button->label()));
}

TEST(SegmentedControl, AClickChoosesAndReportsButSettingDoesNotReport)
{
    SegmentedControl control({QStringLiteral("Earlier"), QStringLiteral("Later")});
    // Without a layout nothing else sizes the control, and the click below depends on the
    // rectangle of a segment.
    control.resize(control.sizeHint());
    control.show();
    QSignalSpy activated(&control, &SegmentedControl::activated);
    // Set from code before the click: the spy must stay at 0 here, so that the count of 1
    // afterwards comes from the click alone.
    control.setCurrentIndex(0);
    EXPECT_EQ(activated.count(), 0);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center());
    // An assertion, because the next line reads the first recorded signal and there must be one.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 1);
    EXPECT_EQ(control.currentIndex(), 1);
}

// At its preferred size the label shows the tags literally and the line break as a space. At 60
// pixels the shown text ends in an ellipsis, while `text()` still holds the longer original.
TEST(ElidedLabel, ShowsMarkupAsTextAndCutsWhatDoesNotFit)
{
    ElidedLabel label(QStringLiteral("<b>Ana</b> & the harbour\nat night"));
    label.resize(label.sizeHint());
    EXPECT_EQ(label.shownText(), QStringLiteral("<b>Ana</b> & the harbour at night"));
    label.resize(60, label.height());
    EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("…")));
    EXPECT_LT(label.shownText().size(), label.text().size());
}

// The popover is declared after the window and so is destroyed before it, while its anchor button
// still exists. It is also the context of the click connection, which therefore ends with it.
class PopoverTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        toggle = new CapsuleButton(QStringLiteral("Look…"), &window);
        other = new CapsuleButton(QStringLiteral("Other"), &window);
        layout->addWidget(toggle);
        layout->addWidget(other);
        QObject::connect(toggle, &QAbstractButton::clicked, &popover, [this] { popover.toggle(toggle); });
        window.show();
        settle();
    }

    // A real press and release where the user clicks, through the window
    // system, so that the popup sees presses outside it.
    void clickAt(QWidget* widget)
    {
        // Kept in global coordinates, since the press and the release may go to different windows,
        // each with its own local coordinates.
        const QPoint global = widget->mapToGlobal(widget->rect().center());
        // While a popup is open it receives the mouse even outside its own area, so the press goes
        // to its window and not to the one under it.
        QWindow* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                             : window.windowHandle();
        const QPoint local = target->mapFromGlobal(global);
        QTest::mousePress(target, Qt::LeftButton, {}, local);
        settle();
        // Looked up again because the press may have closed the popup; the release then belongs to
        // the main window.
        QWindow* releaseTarget = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                                    : window.windowHandle();
        QTest::mouseRelease(releaseTarget, Qt::LeftButton, {}, releaseTarget->mapFromGlobal(global));
        settle();
    }

    int openings = 0;
    QWidget window;
    CapsuleButton* toggle = nullptr;
    CapsuleButton* other = nullptr;
    // Called for the content of an opening, so `openings` counts how often it was built. The
    // field's name lets tests find it among the popover's children.
    Popover popover{[this](Popover&) {
        ++openings;
        auto* field = new QLineEdit(QStringLiteral("fresh"));
        field->setObjectName(QStringLiteral("field"));
        return field;
    }};
};

// The second click is the delicate one: its press closes the popover, and the rest of the click
// must not open it again. The count goes 1, 1, 2 over the three clicks.
TEST_F(PopoverTest, TheToggleOpensAndItsNextClickClosesWithoutReopening)
{
    clickAt(toggle);
    ASSERT_TRUE(popover.isVisible());
    EXPECT_EQ(openings, 1);
    clickAt(toggle);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(openings, 1);
    clickAt(toggle);
    EXPECT_TRUE(popover.isVisible());
    EXPECT_EQ(openings, 2);
}

TEST_F(PopoverTest, EscapeClosesAndEveryOpeningStartsAfresh)
{
    popover.open(toggle);
    settle();
    auto* field = popover.findChild<QLineEdit*>(QStringLiteral("field"));
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("typed"));
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(popover.isVisible());
    // Closing must also remove the content, or the typed text could survive into the next opening.
    EXPECT_FALSE(popover.findChild<QLineEdit*>(QStringLiteral("field")));

    popover.open(toggle);
    settle();
    EXPECT_EQ(popover.findChild<QLineEdit*>(QStringLiteral("field"))->text(), QStringLiteral("fresh"));
}

// Where the window system hands a press that closed a popup on to the
// widget under it, a press on the toggle must not be handed on, or the
// toggle would open the popover again; a press anywhere else must be.
TEST_F(PopoverTest, OnlyAPressOnTheToggleIsKeptFromTheWidgetsUnderThePopover)
{
    // Opens the popover, sends it a press that lies over `widget`, and returns whether the popover
    // asked Qt not to replay that press to the widget beneath.
    const auto pressOn = [this](QWidget* widget) {
        popover.open(toggle);
        settle();
        const QPoint global = widget->mapToGlobal(widget->rect().center());
        QMouseEvent press(QEvent::MouseButtonPress, popover.mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(&popover, &press);
        settle();
        EXPECT_FALSE(popover.isVisible());
        return popover.testAttribute(Qt::WA_NoMouseReplay);
    };
    // The toggle comes first on purpose: the attribute it sets must be cleared again by the time
    // of the press on the other button.
    EXPECT_TRUE(pressOn(toggle));
    EXPECT_FALSE(pressOn(other));
}

// The window manager moves or resizes the window under an open popover (by
// its keys, or maximising it): the popover goes with its button.
TEST_F(PopoverTest, GoesWithItsButtonWhenTheWindowMovesOrGrows)
{
    window.move(40, 40);
    settle();
    popover.open(toggle);
    settle();
    // Centred under the button to within 1 pixel, with a small gap: for a button ending at y =
    // 100, a top from 101 to 111 passes and 112 does not.
    const auto underTheButton = [&] {
        const QPoint bottom = toggle->mapToGlobal(QPoint(toggle->width() / 2, toggle->height()));
        const QRect frame = popover.geometry();
        return std::abs(frame.center().x() - bottom.x()) <= 1 && frame.top() > bottom.y()
               && frame.top() - bottom.y() < 12;
    };
    // Checked before any change, so that a later failure is due to the change and not to the first
    // placement.
    ASSERT_TRUE(underTheButton());
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"moved", [&] { window.move(180, 120); }},
        {"grown, the button moving in it", [&] { window.resize(window.width() + 200, window.height()); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        settle();
        EXPECT_TRUE(popover.isVisible());
        EXPECT_TRUE(underTheButton()) << popover.geometry().x() << "," << popover.geometry().y();
    }
}

// The window stands at the lower edge of the available area, which leaves no room under the
// button; the popover must still lie wholly inside that area.
TEST_F(PopoverTest, StaysOnTheScreenWhenItsAnchorIsAtTheBottom)
{
    const QRect available = window.screen()->availableGeometry();
    window.move(available.left(), available.bottom() - window.height());
    settle();
    popover.open(toggle);
    settle();
    EXPECT_TRUE(available.contains(popover.frameGeometry()));
}

}  // namespace
