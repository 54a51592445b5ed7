#pragma once

#include "screen_harness.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// A press of the left button at `from`, one move to `to` with the button
// held, and a release there, each followed by the reactions it causes.
inline void dragOnLanes(QWidget* lanes, const QPointF from, const QPointF to)
{
    QTest::mousePress(lanes, Qt::LeftButton, {}, from.toPoint());
    QMouseEvent move(QEvent::MouseMove, to, lanes->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(lanes, &move);
    ScreenHarness::settle();
    QTest::mouseRelease(lanes, Qt::LeftButton, {}, to.toPoint());
    ScreenHarness::settle();
}
