#pragma once

#include <QKeySequence>
#include <QList>
#include <Qt>

#include <functional>

class QShortcut;
class QWidget;

// Runs `action` when the key is pressed while the focus is anywhere inside
// the panel: its default (Return) and cancel (Escape) actions, which belong
// to the panel rather than to one button since buttons take no focus. A
// panel set in a screen, where nothing of it takes the keyboard, answers in
// the whole window while it is shown (`Qt::WindowShortcut`).
QShortcut* onPanelKey(QWidget* panel, const QKeySequence& key, std::function<void()> action,
                      Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);

// The panel's default action: Return, or Enter on the keypad.
QList<QShortcut*> onPanelReturn(QWidget* panel, const std::function<void()>& action,
                                Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);
