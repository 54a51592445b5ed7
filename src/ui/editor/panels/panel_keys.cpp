/*
 * Makes shortcuts that the panel owns and returns them, so a caller can adjust or disable them
 * later without having to delete them. The context decides how far from the panel a key press
 * still counts.
 */
#include "ui/editor/panels/panel_keys.h"

#include <QShortcut>
#include <QWidget>

QShortcut* onPanelKey(QWidget* panel, const QKeySequence& key, std::function<void()> action,
                      Qt::ShortcutContext context)
{
    auto* shortcut = new QShortcut(key, panel);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, panel, [action = std::move(action)] { action(); });
    return shortcut;
}

// Qt treats the main Return key and the keypad's Enter as different keys, so each needs its own
// shortcut.
QList<QShortcut*> onPanelReturn(QWidget* panel, const std::function<void()>& action, Qt::ShortcutContext context)
{
    return {onPanelKey(panel, QKeySequence(Qt::Key_Return), action, context),
            onPanelKey(panel, QKeySequence(Qt::Key_Enter), action, context)};
}
