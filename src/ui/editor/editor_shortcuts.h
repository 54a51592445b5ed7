#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class EditorActions;
class EditorModel;
class QShortcut;
class QWidget;

// The editor's keyboard: one table of keys, each in a group that is
// enabled and disabled together, so that typing in a field never runs a
// plain-key action and a running split or tap-along is left alone. Exactly
// one enabled shortcut answers each key at any moment.
class EditorShortcuts : public QObject {
    Q_OBJECT

public:
    enum class Group { command, tap, play, move, arrow };

    struct Key {
        QKeySequence key;
        Group group;
        std::function<void(EditorActions&)> action;
    };

    // Every key of the editor, in groups: command keys, the tap key, play
    // keys, move keys, arrow keys.
    static const std::vector<Key>& table();

    // What enables a group: a text field of the screen has the keyboard; the
    // split panel is open or a tap-along runs; a tap-along runs.
    static bool isEnabled(Group group, bool fieldFocused, bool splitOrTap, bool tapAlong);

    // The keys work while `host` is shown; `fieldFocused` tells whether one
    // of the screen's text fields has the keyboard. The screen that answers
    // it owns this object: a widget being destroyed clears the focus, and
    // with it asks `fieldFocused`, after the screen's own part is gone.
    EditorShortcuts(QWidget& host, EditorModel& editor, EditorActions& actions, std::function<bool()> fieldFocused);

    // Enables the groups for the current focus, split and tap-along.
    void refresh();
    bool isEnabled(Group group) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* now);

    QWidget& host_;
    EditorModel& editor_;
    std::function<bool()> fieldFocused_;
    std::vector<std::pair<QShortcut*, Group>> shortcuts_;
};
