#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

// The two requests that travel inside the program: open files in the caption
// editor ("editFiles": the given files, or none for the editor's own file
// chooser), and show the welcome card again. The menus, the start screen,
// the file hand-over and the window's drops post them; the main window
// alone handles them. Main thread only.
class AppNotifications : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void postEditFiles(const std::optional<QStringList>& paths) { emit editFiles(paths); }
    void postShowWelcome() { emit showWelcome(); }

signals:
    void editFiles(const std::optional<QStringList>& paths);
    void showWelcome();
};
