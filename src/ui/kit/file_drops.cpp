#include "ui/kit/file_drops.h"

#include <QDropEvent>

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
