#include "ui/main/main_window.h"

#include "editor/editor_model.h"
#include "transcribe/app_model.h"
#include "ui/editor/editor_view.h"
#include "ui/editor/list/caption_list.h"
#include "ui/kit/reading_order.h"
#include "ui/main/about_panel.h"
#include "ui/main/app_name.h"
#include "ui/main/app_notifications.h"
#include "ui/main/main_view.h"
#include "ui/main/quit_flow.h"
#include "ui/main/window_minimum.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

MainWindow::MainWindow(AppModel& model, AppNotifications& notifications, QWidget* parent)
    : QMainWindow(parent)
    , model_(model)
    , notifications_(notifications)
{
    setWindowTitle(appName());
    // Before the first showing, so that the size Qt gives the window fits too.
    fitToScreen();
}

void MainWindow::setUp(MainView* view, QuitFlow& quit)
{
    view_ = view;
    quit_ = &quit;
    setCentralWidget(view);
    buildMenus();
}

QAction* MainWindow::action(const QString& title) const
{
    for (QAction* action : findChildren<QAction*>()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto item = [this](QMenu* menu, const QString& title, const QKeySequence& keys, auto run) {
        QAction* action = menu->addAction(title);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, run);
        return action;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    item(file, QStringLiteral("Transcribe a Video…"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        model_.setMode(AppMode::transcribe);
        model_.chooseVideo();
    });
    item(file, QStringLiteral("Edit Captions…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         [this] { notifications_.postEditFiles(std::nullopt); });
    file->addSeparator();
    item(file, QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { saveItem(SaveFormat::txt, std::nullopt); });
    item(file, QStringLiteral("Save Captions (.srt)…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         [this] { saveItem(SaveFormat::srt, CaptionFile::Format::srt); });
    item(file, QStringLiteral("Save Styled Captions (.ass)…"), {},
         [this] { saveItem(SaveFormat::ass, CaptionFile::Format::ass); });
    item(file, QStringLiteral("Save Text (.txt)…"), {},
         [this] { saveItem(SaveFormat::txt, CaptionFile::Format::txt); });
    file->addSeparator();
    item(file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { view_->showSettings(); });
    item(file, QStringLiteral("Sign Out"), {}, [this] { model_.signOut(); });
    file->addSeparator();
    item(file, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { quit_->request(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    QAction* undo = undoStack_.createUndoAction(edit, QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undoStack_.createRedoAction(edit, QStringLiteral("Redo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // The items keep the stack's names and states but step through stepHistory.
    for (const auto& [action, step] : {std::pair{undo, &QUndoStack::undo}, std::pair{redo, &QUndoStack::redo}}) {
        disconnect(action, &QAction::triggered, &undoStack_, step);
        connect(action, &QAction::triggered, this, [this, step] { stepHistory(step); });
    }
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    item(view, QStringLiteral("Start Screen"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0), [this] {
        const RunState run = model_.run();
        if (run == RunState::running || run == RunState::paused || run == RunState::finishing)
            return;
        model_.setMode(AppMode::home);
    });
    item(view, QStringLiteral("Transcribe"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1),
         [this] { model_.setMode(AppMode::transcribe); });
    item(view, QStringLiteral("Edit Captions"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2),
         [this] { model_.setMode(AppMode::edit); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    item(help, QStringLiteral("Welcome to ") + appName(), {}, [this] { notifications_.postShowWelcome(); });
    item(help, QStringLiteral("About ") + appName(), {}, [this] { showAbout(); });
}

void MainWindow::stepHistory(void (QUndoStack::*step)())
{
    // Tap-along times words on a copy of the document, which an undo or redo
    // would leave behind. Ended first, the words timed so far become a step
    // of their own, and Undo takes back exactly those.
    view_->editor().wordTiming().finishTapAlong();
    (undoStack_.*step)();
}

void MainWindow::saveItem(const SaveFormat transcript, const std::optional<CaptionFile::Format> captions)
{
    if (model_.mode() != AppMode::edit) {
        model_.save(transcript);
        return;
    }
    if (captions)
        view_->editorView()->saveAs(*captions);
    else
        view_->editorView()->save();
}

void MainWindow::showAbout()
{
    // The panel is part of this window: bringing the window forward brings
    // the panel with it.
    raise();
    activateWindow();
    AboutPanel::show(this);
}

void MainWindow::fitTo(const QRect& available)
{
    const QWindow* handle = windowHandle();
    setMinimumSize(windowMinimum(available.size(), handle ? handle->frameMargins() : QMargins()));
}

void MainWindow::fitToScreen()
{
    const QScreen* screen = this->screen();
    fitTo(screen ? screen->availableGeometry() : QRect());
}

void MainWindow::followScreen(QScreen* screen)
{
    disconnect(screenArea_);
    if (screen)
        screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] { fitToScreen(); });
    fitToScreen();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!screenArea_) {
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) { followScreen(screen); });
        followScreen(screen());
    }
}

// The window manager's frame is known once it has placed the window.
void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        fitToScreen();
}

// The screens rebuild parts of themselves (the word row, the cards) long
// after the rest was made: Tab follows the screen as it reads, not the order
// its parts were made in.
bool MainWindow::focusNextPrevChild(const bool next)
{
    if (QWidget* content = centralWidget())
        return ReadingOrder::moveFocus(content, next);
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Shorter than designed (a small screen), the caption list gives up all
    // its rows before a control of the editor is cut.
    if (view_)
        view_->editorView()->captionList()->setRowsKept(height() >= designedWindowSize().height());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The process ends through the quit flow, never by the window going.
    event->ignore();
    if (quit_)
        quit_->request();
}
