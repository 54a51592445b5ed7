#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>

class QKeyEvent;
class QPainter;
class QWidget;

// Where the keyboard is. Every control Tab reaches shows the same mark, a
// ring in the theme's focus colour along its own shape, and keeps the keys
// that act on it (Space, Return, arrows) while it has the focus, before any
// shortcut of the screen around it takes them.
namespace FocusMark {

// The control has the keyboard in its window.
bool shown(const QWidget& control);

// Strokes the ring just inside `shape`, the outline of the control.
void paint(QPainter& painter, const QPainterPath& shape, const QColor& color = QColor());
void paint(QPainter& painter, const QRectF& bounds, qreal radius, const QColor& color = QColor());

// Space, Return or Enter without modifiers: the keys that press a control.
bool isPressKey(const QKeyEvent& event);

// While `control` has the focus, the plain `keys` (without modifiers) go to
// it rather than to a shortcut of the window.
void claimKeys(QWidget* control, const QList<int>& keys);

}  // namespace FocusMark
