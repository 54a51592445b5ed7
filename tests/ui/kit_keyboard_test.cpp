// The kit's own controls by keyboard: Tab stops at each, it shows that it
// has the keyboard, and its keys act on it before a shortcut of the window.

#include "ui/kit/capsule_button.h"
#include "ui/kit/color_well.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/toggle.h"

#include "screen_harness.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ScreenHarness::settle;

// A window with a field, then the control; a shortcut of the window on
// every key a control may claim counts what it took.
class KitKeyboard : public testing::Test {
protected:
    // The window takes ownership of `control` through the layout, and assigning a new `window_`
    // destroys the previous window with its control. A test may therefore call this repeatedly,
    // but must not keep pointers from an earlier round.
    void place(QWidget* control)
    {
        control_ = control;
        window_ = std::make_unique<QWidget>();
        windowKeys_ = 0;
        auto* layout = new QHBoxLayout(window_.get());
        field_ = new QLineEdit(window_.get());
        layout->addWidget(field_);
        layout->addWidget(control);
        // Tab is left out of these keys, so it keeps its usual work of moving the focus.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Left, Qt::Key_Right}) {
            auto* shortcut = new QShortcut(QKeySequence(key), window_.get());
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, [this] { ++windowKeys_; });
        }
        window_->show();
        QApplication::setActiveWindow(window_.get());
        // The field comes before the control in the tab order, so from here a single Tab must
        // reach the control.
        field_->setFocus();
        settle();
    }

    QImage picture() const { return control_->grab().toImage(); }

    void key(Qt::Key key)
    {
        // The key goes to whichever widget has the focus now: the first Tab is sent to the field,
        // the keys after it to the control.
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
    }

    std::unique_ptr<QWidget> window_;
    QLineEdit* field_ = nullptr;
    QWidget* control_ = nullptr;
    int windowKeys_ = 0;
};

// One row of the table: how to build a control, the key to send, and how to tell from the control
// or its signal that the key worked.
struct ControlCase {
    const char* name;
    std::function<QWidget*()> make;
    Qt::Key key;
    // The control acted on the key.
    std::function<bool(QWidget*, const QSignalSpy&)> acted;
    // Kept as the string that SIGNAL() gives, so that one table can name signals of unrelated
    // classes.
    const char* signal;
};

// Starts at the first segment so that Right has somewhere to go: the index must change from 0 to
// 1.
QWidget* twoSegments()
{
    auto* control = new SegmentedControl({QStringLiteral("Simple"), QStringLiteral("Advanced")});
    control->setCurrentIndex(0);
    return control;
}

const ControlCase controlCases[] = {
    {"capsule button, Space", [] { return new CapsuleButton(QStringLiteral("Start")); }, Qt::Key_Space,
     [](QWidget*, const QSignalSpy& spy) { return spy.count() == 1; }, SIGNAL(clicked(bool))},
    {"capsule button, Return", [] { return new CapsuleButton(QStringLiteral("Start")); }, Qt::Key_Return,
     [](QWidget*, const QSignalSpy& spy) { return spy.count() == 1; }, SIGNAL(clicked(bool))},
    {"toggle, Space", [] { return new Toggle(QStringLiteral("Show times")); }, Qt::Key_Space,
     [](QWidget* control, const QSignalSpy&) { return static_cast<Toggle*>(control)->isChecked(); },
     SIGNAL(toggled(bool))},
    {"segmented control, Right", twoSegments, Qt::Key_Right,
     [](QWidget* control, const QSignalSpy& spy) {
         return spy.count() == 1 && static_cast<SegmentedControl*>(control)->currentIndex() == 1;
     },
     SIGNAL(activated(int))},
};

TEST_F(KitKeyboard, TabReachesEachControlWhichShowsItAndTakesItsKeys)
{
    for (const ControlCase& test : controlCases) {
        SCOPED_TRACE(test.name);
        place(test.make());
        // Taken before Tab, while the field has the focus; the same control must look different
        // once it is focused.
        const QImage unfocused = picture();
        QSignalSpy spy(control_, test.signal);

        key(Qt::Key_Tab);
        ASSERT_TRUE(control_->hasFocus());
        EXPECT_NE(picture(), unfocused) << "no focus mark";
        // Had the control left the key alone, the window's shortcut would have counted it in
        // `windowKeys_`.
        key(test.key);
        EXPECT_TRUE(test.acted(control_, spy));
        EXPECT_EQ(windowKeys_, 0) << "the window's shortcut took the key";

        key(Qt::Key_Backtab);
        EXPECT_TRUE(field_->hasFocus());
        EXPECT_FALSE(control_->hasFocus());
    }
}

// The chooser opens from the keyboard as from a click, which leaves the
// keyboard where it was.
TEST_F(KitKeyboard, ColorWellOpensItsChooserFromTheKeyboard)
{
    auto* well = new ColorWell(QStringLiteral("Color"), [](const QColor&) {});
    well->setColor(Qt::yellow);
    place(well);
    QTest::mouseClick(well, Qt::LeftButton);
    settle();
    EXPECT_FALSE(well->hasFocus());
    ASSERT_NE(well->chooser(), nullptr);
    // The chooser opened by the click is closed first, and the window and field get the keyboard
    // back, so that the second half starts from the field again.
    well->chooser()->reject();
    settle();
    QApplication::setActiveWindow(window_.get());
    field_->setFocus();
    settle();

    key(Qt::Key_Tab);
    ASSERT_TRUE(well->hasFocus());
    key(Qt::Key_Return);
    EXPECT_NE(well->chooser(), nullptr);
    // A failed EXPECT_NE does not end the test, so the pointer is checked before it is used.
    if (well->chooser())
        well->chooser()->reject();
    settle();
}

}  // namespace
