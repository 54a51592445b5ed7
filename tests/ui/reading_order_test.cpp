// Tab in reading order: the order the layouts place the controls in, not the
// order they were made in.

#include "ui/kit/reading_order.h"

#include "screen_harness.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ScreenHarness::settle;

// A window whose controls were made in the order that reads last first:
// a bottom row made before the top row, a grid filled from its end, a
// spin box (one stop, though its field takes the keyboard), and a button
// placed by hand in the window's top left corner.
class ReadingOrderTest : public testing::Test {
protected:
    ReadingOrderTest()
    {
        auto* column = new QVBoxLayout(&window);
        QPushButton* bottom = button("bottom");
        auto* grid = new QGridLayout;
        QPushButton* gridEnd = button("grid 2");
        QPushButton* gridStart = button("grid 1");
        grid->addWidget(gridEnd, 1, 0);
        grid->addWidget(gridStart, 0, 0);
        auto* top = new QHBoxLayout;
        QPushButton* right = button("right");
        QPushButton* left = button("left");
        spin = new QSpinBox(&window);
        top->addWidget(left);
        top->addWidget(spin);
        top->addWidget(right);
        column->addLayout(top);
        column->addLayout(grid);
        column->addWidget(bottom);
        column->setContentsMargins(0, 60, 0, 0);
        QPushButton* corner = button("corner");
        corner->setGeometry(0, 0, 80, 30);
        hidden = button("hidden");
        column->addWidget(hidden);
        hidden->hide();
        disabled = button("disabled");
        column->addWidget(disabled);
        disabled->setEnabled(false);
        window.show();
        QApplication::setActiveWindow(&window);
        settle();
    }

    QPushButton* button(const char* name)
    {
        auto* made = new QPushButton(QString::fromLatin1(name), &window);
        made->setObjectName(QString::fromLatin1(name));
        made->setFocusPolicy(Qt::StrongFocus);
        return made;
    }

    // The stops of one round of Tab (or Shift+Tab) from the window.
    QStringList round(bool next)
    {
        QStringList names;
        window.setFocus();
        for (int step = 0; step < 9; ++step) {
            if (!ReadingOrder::moveFocus(&window, next))
                break;
            QWidget* focused = QApplication::focusWidget();
            names << (spin->isAncestorOf(focused) ? QStringLiteral("spin") : focused->objectName());
        }
        return names;
    }

    QWidget window;
    QSpinBox* spin;
    QPushButton* hidden;
    QPushButton* disabled;
};

TEST_F(ReadingOrderTest, TabFollowsTheLayoutsThenWhatIsPlacedByHand)
{
    const QStringList reading{"left", "spin", "right", "grid 1", "grid 2", "bottom", "corner"};
    const struct {
        bool next;
        QStringList expected;
    } cases[] = {
        {true, reading + reading.mid(0, 2)},
        {false, QStringList{"corner", "bottom", "grid 2", "grid 1", "right", "spin", "left", "corner", "bottom"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.next ? "Tab" : "Shift+Tab");
        EXPECT_EQ(round(test.next), test.expected);
    }
}

TEST_F(ReadingOrderTest, NoControlThatCanTakeTheKeyboardMeansNoMove)
{
    for (QWidget* control : window.findChildren<QWidget*>())
        control->setEnabled(false);
    window.setFocus();
    EXPECT_FALSE(ReadingOrder::moveFocus(&window, true));
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

}  // namespace
