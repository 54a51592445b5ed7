#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// What every screen test stands on: the program's look on an offscreen
// application, a way to let reactions and events run, and screenshots
// written to build/screens/<screen>-<state>.png for a person to review.
namespace ScreenHarness {

// Runs the queued reactions and the events they cause, deferred deletions
// included, until nothing is left to do.
void settle();

// A window of the program's background holding one panel with a margin
// around it, shown, as the panel would sit in a screen or a popover.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* panel, int margin = 20);
};

// Drags the files over the widget and drops them, as the window system
// would; whether the drop was taken.
bool dropFiles(QWidget* target, const QStringList& paths);

// What a drag source learns from the target: the action it took the drag
// with while over it, and the drop with; IgnoreAction where it refused.
struct DropTaken {
    Qt::DropAction whileOver = Qt::IgnoreAction;
    Qt::DropAction dropped = Qt::IgnoreAction;
};
// Drags the files over the widget and drops them there from a source that
// offers these actions and, as a file manager's drag does, proposes a move
// where one is offered.
DropTaken dropFilesOffering(QWidget* target, const QStringList& paths, Qt::DropActions offered);

// Grabs the widget's window as the user sees it.
void saveScreen(QWidget& widget, const QString& screen, const QString& state);
// The same with a popup window drawn where it stands over the window.
void saveScreenWithPopup(QWidget& widget, QWidget& popup, const QString& screen, const QString& state);

}  // namespace ScreenHarness
