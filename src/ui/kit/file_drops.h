#pragma once

#include <QObject>

class QDropEvent;
class QWidget;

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

// A file manager's drag carries the files' paths as text too: a text field
// or text box under the pointer would paste them and take the drag as the
// move the source proposes, which tells the source to delete the files.
// Installed on the application, this leaves drags that carry files from
// the fields beneath `area` to the area itself, which opens them as it does
// anywhere else; a drag of text alone still drops into the field.
class FileDragsPastFields : public QObject {
public:
    explicit FileDragsPastFields(QWidget& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& area_;
};
