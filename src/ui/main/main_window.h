#pragma once

#include "captions/caption_file.h"
#include "transcribe/save_format.h"

#include <QMainWindow>
#include <QUndoStack>

class AppModel;
class AppNotifications;
class MainView;
class QuitFlow;

// The application's one window: the main view, the window's undo stack
// and the menu bar. Closing it asks to quit, as Ctrl+Q does.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The undo stack is made before the view, which the editor screen hands it to.
    MainWindow(AppModel& model, AppNotifications& notifications, QWidget* parent = nullptr);

    // Sets the content and builds the menus; `quit` answers Ctrl+Q and closing.
    void setUp(MainView* view, QuitFlow& quit);

    QUndoStack& undoStack() { return undoStack_; }
    MainView* view() const { return view_; }
    // A menu item by its title, for tests.
    QAction* action(const QString& title) const;

    // The save items: in the caption editor its own saves, which commit the
    // typing first; elsewhere the transcript's.
    void saveItem(SaveFormat transcript, std::optional<CaptionFile::Format> captions);
    void showAbout();

    // Fits the minimum size to a screen area available to the window (the
    // screen's, by itself, whenever the window shows, moves or changes screen).
    void fitTo(const QRect& available);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void fitToScreen();
    void followScreen(QScreen* screen);
    // Undo or Redo (`step`) from the window's items.
    void stepHistory(void (QUndoStack::*step)());

    AppModel& model_;
    AppNotifications& notifications_;
    QUndoStack undoStack_;
    MainView* view_ = nullptr;
    QuitFlow* quit_ = nullptr;
    QMetaObject::Connection screenArea_;
};
