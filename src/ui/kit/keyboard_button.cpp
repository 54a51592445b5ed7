/*
 * Makes Return and Enter press the button as Space does. event() accepts the shortcut check for
 * these keys, after which Qt delivers them to keyPressEvent(). The paintFocusMark() overloads are
 * for subclasses to call while painting, and draw nothing without the focus.
 */
#include "ui/kit/keyboard_button.h"

#include "ui/kit/focus_mark.h"

#include <QKeyEvent>

KeyboardButton::KeyboardButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

bool KeyboardButton::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && FocusMark::isPressKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void KeyboardButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Return and Enter click at once; Space, or either of them with a modifier such as Ctrl, is
    // left to QAbstractButton.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FocusMark::isPressKey(*event)) {
        if (isEnabled())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void KeyboardButton::paintFocusMark(QPainter& painter, const QPainterPath& outline, const QColor& color) const
{
    if (FocusMark::shown(*this))
        FocusMark::paint(painter, outline, color);
}

void KeyboardButton::paintFocusMark(QPainter& painter, const QRectF& bounds, const qreal radius,
                                    const QColor& color) const
{
    if (FocusMark::shown(*this))
        FocusMark::paint(painter, bounds, radius, color);
}
