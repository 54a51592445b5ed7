#pragma once

// What the editor screen's benchmarks share: the screen over a model of its
// own, with its settings in a folder of its own, and a way to let its
// reactions and repaints run.

#include "editor_bench_support.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/standard_editor_ports.h"
#include "platform/user_defaults.h"
#include "ui/editor/editor_view.h"
#include "ui/kit/reaction_pump.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <memory>

// Runs the queued reactions and the events they cause, repaints included.
inline void settleScreen()
{
    for (int round = 0; round < 10; ++round) {
        ReactionPump::shared().flush();
        QApplication::processEvents(QEventLoop::AllEvents);
        if (!ReactionPump::shared().pending())
            return;
    }
}

// Lets `milliseconds` pass as the application does: asleep in its event
// loop until something arrives. Polling instead would charge the main
// thread with its own wake-ups, which cost a tenth of a millisecond each
// on some machines.
inline void idleFor(const int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    settleScreen();
}

struct ShownEditor {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    StyleStore styles{defaults};
    QUndoStack stack;
    EditorModel model{standardEditorPorts({.dialogs = std::make_unique<NoEditorDialogs>()}), styles};
    std::unique_ptr<EditorView> view;

    // Shows the screen, shown and active, once the model holds what it should.
    void show()
    {
        view = std::make_unique<EditorView>(model, styles, stack, defaults);
        view->resize(1280, 820);
        view->show();
        QApplication::setActiveWindow(view.get());
        settleScreen();
    }
};
