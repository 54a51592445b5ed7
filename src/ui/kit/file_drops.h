#pragma once

class QDropEvent;

// Files dropped on the application are taken as copies, never as moves: a
// drag source that offers to move its files (a file manager does, with
// Shift held or between folders of one disk) deletes them once the drop
// reports a move. These serve the drag's enter events and the drop alike.
namespace FileDrops {

// The source lets the files be copied.
bool copyable(const QDropEvent& event);
// Takes the drag or the drop as a copy; only for a copyable one.
void takeAsCopy(QDropEvent& event);

}  // namespace FileDrops
