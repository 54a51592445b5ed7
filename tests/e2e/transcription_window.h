/*
 * Drives the application's main window from an end-to-end test, with fake media and hand-run tasks
 * behind the editor. The constructor builds the models, puts the main view into the window, shows
 * it and switches to transcription mode; key() and drag() then act on the live widgets and settle
 * the screen before they return. The stack's model is kept by reference, so the stack has to
 * outlive the window.
 */
#pragma once

#include "e2e/transcription_stack.h"
#include "editor/standard_editor_ports.h"
#include "ui/main_window_fixture.h"
#include "ui/shared/save_menu.h"
#include "ui/transcribe/transcribe_view.h"

#include <QMenu>

// The save menu's item of that title, if it has one.
inline QAction* menuItem(SaveMenu& menu, const QString& title)
{
    // The first exact match wins. QAction::text() keeps any "&" of the title, so a title has to be
    // passed with it.
    for (QAction* action : menu.menu()->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// The application's window over the stack, in transcription mode.
struct TranscriptionWindow {
    // The quit ports answer yes to each question and terminate does nothing, so a quit leaves the
    // test process running.
    explicit TranscriptionWindow(TranscriptionStack& stack)
        : model(*stack.model)
        , styles(stack.defaults)
        , editor(standardEditorPorts({.dialogs = std::make_unique<EditorPanels>(),
                                      .media = std::make_shared<FakeMedia>(),
                                      .tasks = std::make_unique<ManualTasks>()}),
                 styles)
        , window(model, notifications)
        , quit(model, editor.videoExport(),
               {.captionChanges = [] { return false; },
                .ask = [](const QString&, const QString&, QuitFlow::Ports::Default) { return true; },
                .terminate = [] {}})
    {
        // Set before MainView is built over the same defaults.
        stack.defaults.setValue(QStringLiteral("welcomed"), true);
        main = new MainView({.model = model,
                             .account = *model.account(),
                             .editor = editor,
                             .styles = styles,
                             .undoStack = window.undoStack(),
                             .defaults = stack.defaults,
                             .notifications = notifications});
        window.setUp(main, quit);
        window.resize(1180, 800);
        window.show();
        window.activateWindow();
        model.setMode(AppMode::transcribe);
        ScreenHarness::settle();
        // findChild gives null when there is no such child, so the lookup waits until the mode
        // change has settled.
        view = main->transcriptionScreen()->findChild<TranscribeView*>();
    }

    // A key pressed with nothing in the window holding the focus.
    void key(const QKeyCombination keys)
    {
        if (QWidget* focus = window.focusWidget())
            focus->clearFocus();
        QTest::keyClick(&window, keys.key(), keys.keyboardModifiers());
        ScreenHarness::settle();
    }

    void drag(QWidget* target, QPointF from, QPointF to)
    {
        QTest::mousePress(target, Qt::LeftButton, {}, from.toPoint());
        // Four moves at a quarter of the way each: from x 0 to 100 they land on 25, 50, 75 and
        // 100, so the pointer is at the end before the release.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(target, (from + (to - from) * step / 4.0).toPoint());
        QTest::mouseRelease(target, Qt::LeftButton, {}, to.toPoint());
        ScreenHarness::settle();
    }

    // Members are built in this order, whatever the initialiser list says: the editor takes
    // styles, the window takes notifications and quit takes the editor's export, so each has to
    // stay below what it uses.
    AppModel& model;
    StyleStore styles;
    EditorModel editor;
    AppNotifications notifications;
    MainWindow window;
    QuitFlow quit;
    MainView* main = nullptr;
    TranscribeView* view = nullptr;
};
