#include "ui/kit/file_drops.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace FileDrops {

bool copyable(const QDropEvent& event)
{
    return event.possibleActions().testFlag(Qt::CopyAction);
}

// The proposed action may be a move: it is replaced, not accepted.
void takeAsCopy(QDropEvent& event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

}  // namespace FileDrops

namespace {

bool isTextBox(const QObject* object)
{
    return qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QTextEdit*>(object);
}

// A field a drag may drop text into: a one-line field, or a text box, whose
// drags arrive at its viewport rather than at the box.
QWidget* textField(QObject* watched)
{
    if (qobject_cast<QLineEdit*>(watched) || isTextBox(watched))
        return static_cast<QWidget*>(watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* box = widget ? qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    return box && isTextBox(box) && box->viewport() == widget ? widget : nullptr;
}

}  // namespace

FileDragsPastFields::FileDragsPastFields(QWidget& area)
    : QObject(&area)
    , area_(area)
{
}

bool FileDragsPastFields::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    QWidget* field = textField(watched);
    if (!field || !area_.isAncestorOf(field) || !static_cast<QDropEvent*>(event)->mimeData()->hasUrls())
        return false;
    // Ignored, the drag goes on to the widgets around the field.
    event->ignore();
    return true;
}
