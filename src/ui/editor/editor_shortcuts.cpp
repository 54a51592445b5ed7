/*
 * Turns key presses into calls on EditorActions. The constructor makes a QShortcut for each row of
 * the table, and from then on refresh() switches the shortcuts on and off by group. It runs again
 * when the focus, the split or the tap-along changes. An event filter on the application keeps
 * Space free for tapping while a tap-along runs. The editor, the actions and the host are held by
 * reference and must outlive their use here.
 */
#include "ui/editor/editor_shortcuts.h"

#include "editor/editor_model.h"
#include "ui/editor/editor_actions.h"
#include "ui/kit/reaction_pump.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace {

using Group = EditorShortcuts::Group;
using Action = std::function<void(EditorActions&)>;

// On macOS, Qt maps Qt::CTRL to the Command key by default, so these sequences follow the platform
// there.
QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence plain(Qt::Key key)
{
    return QKeySequence(key);
}

}  // namespace

const std::vector<EditorShortcuts::Key>& EditorShortcuts::table()
{
    // Built once, on the first call. Space stands in two rows, which works because the tap group
    // needs a running tap-along and the play group needs none. Qt does not emit activated for a
    // key that several enabled shortcuts share, so a new row must not repeat a key from a group
    // that can be enabled at the same time.
    static const std::vector<Key> keys{
        // Command keys: they work while typing, and while splitting.
        {ctrl(Qt::Key_P), Group::command, &EditorActions::playOrPause},
        {ctrl(Qt::Key_1), Group::command, &EditorActions::goToStart},
        {ctrl(Qt::Key_2), Group::command, &EditorActions::goToLastFrame},
        {ctrl(Qt::Key_3), Group::command, &EditorActions::setStartToPlayhead},
        {ctrl(Qt::Key_4), Group::command, &EditorActions::setEndToPlayhead},
        {ctrl(Qt::Key_D), Group::command, &EditorActions::splitAtPlayhead},
        {ctrl(Qt::Key_E), Group::command, &EditorActions::zoomToSelection},
        {ctrl(Qt::Key_L), Group::command, &EditorActions::showLook},
        {ctrl(Qt::Key_I), Group::command, &EditorActions::showShift},
        {ctrl(Qt::Key_J), Group::command, &EditorActions::showJump},
        {ctrl(Qt::Key_F), Group::command, &EditorActions::find},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), Group::command, &EditorActions::find},
        {ctrl(Qt::Key_G), Group::command, &EditorActions::findNext},
        // The tap key, during tap-along only.
        {plain(Qt::Key_Space), Group::tap, &EditorActions::tap},
        // Play keys.
        {plain(Qt::Key_Space), Group::play, &EditorActions::playOrPause},
        {plain(Qt::Key_S), Group::play, &EditorActions::playCaption},
        {plain(Qt::Key_R), Group::play, &EditorActions::playAgain},
        {plain(Qt::Key_Q), Group::play, &EditorActions::playBefore},
        {plain(Qt::Key_W), Group::play, &EditorActions::playAfter},
        {plain(Qt::Key_E), Group::play, &EditorActions::playFirstHalf},
        {plain(Qt::Key_D), Group::play, &EditorActions::playLastHalf},
        {plain(Qt::Key_T), Group::play, &EditorActions::playOn},
        {plain(Qt::Key_B), Group::play, &EditorActions::playOrPause},
        {plain(Qt::Key_H), Group::play, &EditorActions::stop},
        // Move keys.
        {plain(Qt::Key_Z), Group::move, [](EditorActions& a) { a.selectAdjacent(-1); }},
        {plain(Qt::Key_X), Group::move, [](EditorActions& a) { a.selectAdjacent(1); }},
        {plain(Qt::Key_Up), Group::move, [](EditorActions& a) { a.selectAdjacent(-1); }},
        {plain(Qt::Key_Down), Group::move, [](EditorActions& a) { a.selectAdjacent(1); }},
        {plain(Qt::Key_G), Group::move, &EditorActions::newCaption},
        {plain(Qt::Key_Return), Group::move, &EditorActions::typeText},
        {plain(Qt::Key_A), Group::move, [](EditorActions& a) { a.pageView(-1); }},
        {plain(Qt::Key_F), Group::move, [](EditorActions& a) { a.pageView(1); }},
        {plain(Qt::Key_C), Group::move, &EditorActions::startEarlier},
        {plain(Qt::Key_V), Group::move, &EditorActions::endLater},
        // Arrow keys.
        {plain(Qt::Key_Left), Group::arrow, [](EditorActions& a) { a.stepFrames(-1); }},
        {plain(Qt::Key_Right), Group::arrow, [](EditorActions& a) { a.stepFrames(1); }},
        {QKeySequence(Qt::ALT | Qt::Key_Left), Group::arrow, [](EditorActions& a) { a.stepFrames(-10); }},
        {QKeySequence(Qt::ALT | Qt::Key_Right), Group::arrow, [](EditorActions& a) { a.stepFrames(10); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), Group::arrow, [](EditorActions& a) { a.jumpToKeyframe(-1); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), Group::arrow, [](EditorActions& a) { a.jumpToKeyframe(1); }},
        {ctrl(Qt::Key_Left), Group::arrow, [](EditorActions& a) { a.jumpToEdge(-1); }},
        {ctrl(Qt::Key_Right), Group::arrow, [](EditorActions& a) { a.jumpToEdge(1); }},
        {ctrl(Qt::Key_Backspace), Group::arrow, &EditorActions::deleteCaption},
        {QKeySequence(Qt::SHIFT | Qt::Key_Backspace), Group::arrow, &EditorActions::deleteCaption},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), Group::arrow, &EditorActions::deleteCaption},
    };
    return keys;
}

bool EditorShortcuts::isEnabled(const Group group, const bool fieldFocused, const bool splitOrTap,
                                const bool tapAlong)
{
    // With a tap-along running and no field focused, the command and tap groups are on and the
    // other three are off. The switch has no default, so a compiler can warn when a new group is
    // left out.
    switch (group) {
    case Group::command:
        return true;
    case Group::tap:
        return tapAlong;
    case Group::play:
    case Group::move:
    case Group::arrow:
        return !fieldFocused && !splitOrTap;
    }
    return false;
}

EditorShortcuts::EditorShortcuts(QWidget& host, EditorModel& editor, EditorActions& actions,
                                 std::function<bool()> fieldFocused)
    : host_(host)
    , editor_(editor)
    , fieldFocused_(std::move(fieldFocused))
{
    // The table's order does not affect which shortcut fires; the group stored beside each pointer
    // is what refresh() later goes by.
    for (const Key& key : table()) {
        // The host owns the shortcut and deletes it, so the pointers kept in shortcuts_ are valid
        // only as long as the host lives.
        auto* shortcut = new QShortcut(key.key, &host);
        // The key works wherever the focus is in the host's window, but not while the host itself
        // is hidden.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [&actions, run = key.action] { run(actions); });
        shortcuts_.emplace_back(shortcut, key.group);
    }
    // The focus is the user's input: the keys follow it at once.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    ReactionPump& pump = ReactionPump::shared();
    for (const auto signal : {&EditorModel::splittingChanged, &EditorModel::tapAlongChanged})
        pump.attach(&editor_, signal, this, [this] { refresh(); });
    // The signals report later changes only, so the starting state has to be applied here.
    refresh();
    qApp->installEventFilter(this);
}

bool EditorShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    // A text field claims Space for itself before any shortcut sees it;
    // during a tap-along Space times the next word wherever the keyboard is.
    if (event->type() != QEvent::ShortcutOverride || !editor_.tapAlong())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A filter on the application also sees events sent to objects that are not widgets, for which
    // this cast gives null.
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Space with a modifier, a key press in another window and a hidden host are left to their
    // normal handling.
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier || !widget ||
        widget->window() != host_.window() || !host_.isVisible())
        return false;
    // An accepted ShortcutOverride would tell Qt that the widget wants the key as typing. Leaving
    // it ignored and returning true keeps the event from the field, so Qt goes on to the shortcuts
    // and the tap shortcut gets Space.
    event->ignore();
    return true;
}

void EditorShortcuts::focusChanged(QWidget* now)
{
    // A popup (a menu, a completer) borrows the keyboard for a moment; the
    // screen's focus is the one it comes back to.
    if (now && now->window()->windowType() == Qt::Popup)
        return;
    // This also runs when `now` is null, as when the application loses the focus.
    refresh();
}

bool EditorShortcuts::isEnabled(const Group group) const
{
    // The focus and the model are asked anew at each call, so nothing here can go stale; stale
    // states are possible only in the shortcuts, until refresh() runs.
    return isEnabled(group, fieldFocused_(), editor_.splitting() || editor_.tapAlong(), editor_.tapAlong().has_value());
}

void EditorShortcuts::refresh()
{
    for (const auto& [shortcut, group] : shortcuts_)
        shortcut->setEnabled(isEnabled(group));
}
