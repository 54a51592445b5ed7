#include "ui/kit/file_drops.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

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
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || !area_.isAncestorOf(field) || !static_cast<QDropEvent*>(event)->mimeData()->hasUrls())
        return false;
    // Ignored, the drag goes on to the widgets around the field.
    event->ignore();
    return true;
}
