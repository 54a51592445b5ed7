/*
 * Paints the focus ring and steers keys to the control that has the focus. Before Qt runs a
 * shortcut it sends the focused widget a ShortcutOverride event; accepting that makes the key
 * arrive as an ordinary key press instead. claimKeys() attaches a filter that does so for a list
 * of keys.
 */
#include "ui/kit/focus_mark.h"

#include "ui/kit/theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

bool isPlain(const QKeyEvent& event)
{
    // Keypad keys carry KeypadModifier, so it is masked out: Enter on the keypad is plain,
    // Shift+Space is not.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Accepts the shortcut check of the keys it holds, so the key press reaches
// the control.
class KeyClaim : public QObject {
public:
    KeyClaim(QWidget* control, const QList<int>& keys)
        : QObject(control)
        , keys_(keys)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isPlain(*key) && keys_.contains(key->key()))
            event->accept();
        // The event still goes on to the control, accepted or not.
        return false;
    }

private:
    QList<int> keys_;
};

}  // namespace

namespace FocusMark {

bool shown(const QWidget& control)
{
    return control.hasFocus() && control.isEnabled();
}

void paint(QPainter& painter, const QPainterPath& shape, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn inside the shape: a widget cannot paint beyond its own rectangle.
    painter.setClipPath(shape, Qt::IntersectClip);
    // The clip cuts off the outer half of the stroke, so the pen is twice the ring's width: a ring
    // of 2 needs a pen of 4.
    painter.setPen(QPen(color.isValid() ? color : Theme::focusRing, 2 * Theme::focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void paint(QPainter& painter, const QRectF& bounds, const qreal radius, const QColor& color)
{
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    paint(painter, shape, color);
}

bool isPressKey(const QKeyEvent& event)
{
    const int key = event.key();
    return isPlain(event) && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

void claimKeys(QWidget* control, const QList<int>& keys)
{
    // The control owns the filter as its QObject parent, so the filter goes when the control does.
    new KeyClaim(control, keys);
}

}  // namespace FocusMark
