/*
 * Binds keys to actions through shortcuts owned by the panel, so they are deleted with it and fire
 * only while it or a child has the focus.
 */
#include "ui/editor/panel_keys.h"

#include <QShortcut>
#include <QWidget>

void onPanelKey(QWidget* panel, const QKeySequence& key, std::function<void()> action)
{
    auto* shortcut = new QShortcut(key, panel);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, panel, [action = std::move(action)] { action(); });
}

void onPanelReturn(QWidget* panel, const std::function<void()>& action)
{
    onPanelKey(panel, QKeySequence(Qt::Key_Return), action);
    onPanelKey(panel, QKeySequence(Qt::Key_Enter), action);
}
