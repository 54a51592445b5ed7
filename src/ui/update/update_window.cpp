/*
 * Draws the updater's state as a header, the changes, the progress and a row of buttons. The
 * stateChanged reaction compares the state, less its fraction, with the copy in shown_ and calls
 * rebuild() when they differ; rebuild() replaces the whole content and renews that copy. The
 * buttons act on the updater, whose signals then lead back here. Return and Escape go through
 * keyButton() to a click on one of the same buttons, so keys and mouse take one path.
 */
#include "ui/update/update_window.h"

#include "platform/app_version.h"
#include "service/updates.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/update/changelog_list.h"
#include "ui/update/update_progress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 500;
constexpr int margin = 26;
constexpr int iconSide = 56;
constexpr int changesMaxHeight = 320;

bool isReturn(const int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Return, Enter or Escape, without a modifier.
bool isWindowKey(const QKeyEvent& event)
{
    const int key = event.key();
    // Enter on the keypad carries KeypadModifier, which is masked out before the test.
    // Shift+Return still fails it.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && (isReturn(key) || key == Qt::Key_Escape);
}

// A scroll area as tall as its content, up to a limit, scrolling beyond it.
class ChangesScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int height = widget() ? widget()->sizeHint().height() : 0;
        // A list 200 high gives a hint of 500 by 200, one 900 high gives 500 by 320.
        return {contentWidth, std::min(height, changesMaxHeight)};
    }
};

}  // namespace

UpdateWindow::UpdateWindow(Updates& updates, QWidget* parent)
    : QWidget(parent)
    , updates_(updates)
{
    // It takes the keys when opened or clicked, for Return and Escape; Tab
    // goes among its buttons only, the window itself showing no focus.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made anew at every bit of progress, the buttons would drop a press
    // and the change log its scroll position.
    ReactionPump::shared().attach(&updates_, &Updates::stateChanged, this, [this] {
        // Works on a copy, since the fraction is cleared for the comparison: two downloading
        // states at 0.2 and 0.7 that agree in the rest count as equal.
        UpdateState state = updates_.state();
        state.fraction = 0;
        if (state != shown_)
            rebuild();
    });
    rebuild();
}

void UpdateWindow::rebuild()
{
    if (content_) {
        // A button of the old content may be the one that led here.
        content_->hide();
        // Deletion waits for the event loop, because the handler of the clicked button may still
        // be on the call stack.
        content_->deleteLater();
        content_ = nullptr;
    }
    // The old buttons go with the old content, so their pointers must leave the list that button()
    // and buttonLabels() walk.
    buttons_.clear();
    // Recorded before the early return below, so the next change is compared with the right state
    // even when nothing is offered.
    shown_ = updates_.state();
    shown_.fraction = 0;
    const std::optional<UpdateRelease> release = updates_.offeredRelease();
    if (!release) {
        setFixedSize(0, 0);
        // An empty window would stay over a backdrop that takes every click.
        updates_.setWindowOpen(false);
        return;
    }
    // 500 for the content and 26 at both sides make 552.
    setFixedWidth(contentWidth + 2 * margin);
    // setFixedSize(0, 0) also fixed the height at 0. Both limits are lifted here, or a release
    // offered later would stay invisible.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);

    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(16);
    column->addWidget(header(*release));
    // Null means that there is neither a change log nor a note, and the column then gets no item
    // and no spacing for it.
    if (QWidget* changed = changes(*release))
        column->addWidget(changed);
    column->addWidget(new UpdateProgress(updates_, content_));
    auto* row = new QHBoxLayout;
    addButtons(row);
    column->addLayout(row);
    layout()->addWidget(content_);
}

QWidget* UpdateWindow::header(const UpdateRelease& release)
{
    auto* header = new QWidget(content_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const QIcon icon = QApplication::windowIcon();
    // Without an application icon the titles take the whole row.
    if (!icon.isNull()) {
        auto* image = new QLabel(header);
        image->setPixmap(icon.pixmap(iconSide, iconSide));
        image->setFixedSize(iconSide, iconSide);
        row->addWidget(image);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = textLabel(QStringLiteral("Version ") + release.version + QStringLiteral(" is available"),
                              Fonts::rounded(20, QFont::Bold), Theme::primaryText, header);
    title->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(textLabel(QStringLiteral("You have version ") + appVersion() + QStringLiteral("."),
                                Fonts::rounded(13), Theme::secondaryText, header));
    row->addLayout(titles, 1);
    return header;
}

// The change log when there is one (even of empty records), else the notes.
QWidget* UpdateWindow::changes(const UpdateRelease& release)
{
    if (!release.changes.isEmpty()) {
        auto* scroll = new ChangesScroll(content_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setStyleSheet(QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
            "QScrollBar::handle:vertical { background: rgba(255,255,255,70); border-radius: 4px; min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
        auto* list = new ChangelogList(release.changes);
        list->setAutoFillBackground(false);
        // Room for the scroll bar is left from the start, so the text doesn't wrap anew when the
        // bar appears. The bar's width is asked after the style sheet, which sets it.
        list->setFixedWidth(contentWidth - scroll->verticalScrollBar()->sizeHint().width());
        scroll->setWidget(list);
        // Asked once the list has its fixed width, since the height of wrapped text depends on it.
        scroll->setFixedHeight(std::min(list->sizeHint().height(), changesMaxHeight));
        return scroll;
    }
    if (release.notes.isEmpty())
        return nullptr;
    QLabel* notes = textLabel(release.notes, Fonts::rounded(14), Theme::primaryText, content_);
    notes->setWordWrap(true);
    return notes;
}

void UpdateWindow::addButtons(QBoxLayout* row)
{
    using Kind = UpdateState::Kind;
    const UpdateState& state = updates_.state();
    switch (state.kind) {
    case Kind::available:
        addButton(row, QStringLiteral("Skip this version"), false, [this] { skip(); });
        row->addStretch(1);
        addButton(row, QStringLiteral("Later"), false, [this] { later(); });
        addButton(row, QStringLiteral("Update"), true, [this] { updates_.startDownload(); });
        break;
    case Kind::downloading:
        row->addStretch(1);
        addButton(row, QStringLiteral("Hide"), false, [this] { close(); });
        break;
    case Kind::downloaded:
        row->addStretch(1);
        // The path is captured by value, as the click comes long after this call and the updater's
        // state may have changed by then.
        addButton(row, QStringLiteral("Show installer"), false, [this, file = state.file] { showInstaller(file); });
        addButton(row, QStringLiteral("Done"), true, [this] { close(); });
        break;
    case Kind::failed:
        row->addStretch(1);
        addButton(row, QStringLiteral("Later"), false, [this] { later(); });
        addButton(row, QStringLiteral("Try again"), true, [this] { updates_.startDownload(); });
        break;
    case Kind::upToDate:
        break;
    }
}

CapsuleButton* UpdateWindow::addButton(QBoxLayout* row, const QString& label, const bool prominent,
                                       std::function<void()> action)
{
    auto* button = new CapsuleButton(label, content_);
    button->setSize(CapsuleButton::Size::large);
    button->setStyle(prominent ? CapsuleButton::Style::prominent : CapsuleButton::Style::glass);
    // With this window as the context, the connection ends when the window is destroyed, and the
    // action can't run on a dead object.
    connect(button, &CapsuleButton::clicked, this, std::move(action));
    row->addWidget(button);
    // Appended in the order of the row, which buttonLabels() relies on.
    buttons_.append(button);
    return button;
}

QStringList UpdateWindow::buttonLabels() const
{
    QStringList labels;
    for (const CapsuleButton* button : buttons_)
        labels << button->label();
    return labels;
}

// The label is the key by which keyButton() finds its button. Renaming one in addButtons() without
// renaming it there gives null, and the key then does nothing.
CapsuleButton* UpdateWindow::button(const QString& label) const
{
    for (CapsuleButton* button : buttons_) {
        if (button->label() == label)
            return button;
    }
    return nullptr;
}

// Reads the release at the time of the click. If it is gone by then, nothing is marked and the
// window just closes.
void UpdateWindow::skip()
{
    if (const std::optional<UpdateRelease> release = updates_.offeredRelease())
        updates_.setSkipped(release->version);
    updates_.setWindowOpen(false);
}

// Works like skip(), but marks the version as put off instead of skipped.
void UpdateWindow::later()
{
    if (const std::optional<UpdateRelease> release = updates_.offeredRelease())
        updates_.setLater(release->version);
    updates_.setWindowOpen(false);
}

void UpdateWindow::close()
{
    updates_.setWindowOpen(false);
}

// Shown in the file manager, never opened: what to do with a downloaded
// program is the user's decision. The window stays.
void UpdateWindow::showInstaller(const QString& file)
{
    // Does nothing while no callback is set.
    if (updates_.showFile)
        updates_.showFile(file);
}

// Escape has a button in the available state alone, where it means Later. Return means Update
// there and Done after the download. While downloading or after a failure neither key presses
// anything, so a retry takes a click.
CapsuleButton* UpdateWindow::keyButton(const int key) const
{
    using Kind = UpdateState::Kind;
    switch (updates_.state().kind) {
    case Kind::available:
        return button(isReturn(key) ? QStringLiteral("Update") : QStringLiteral("Later"));
    case Kind::downloaded:
        return isReturn(key) ? button(QStringLiteral("Done")) : nullptr;
    case Kind::downloading:
    case Kind::failed:
    case Kind::upToDate:
        return nullptr;
    }
    return nullptr;
}

// Return and Escape belong to the window while it has the focus, before any
// shortcut of the screens beneath.
bool UpdateWindow::event(QEvent* event)
{
    // Accepting the override makes Qt send the key on as an ordinary key press instead of firing a
    // shortcut; keyPressEvent() then acts on it.
    if (event->type() == QEvent::ShortcutOverride && isWindowKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void UpdateWindow::keyPressEvent(QKeyEvent* event)
{
    if (!isWindowKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key without a button ends here as well: the event stays accepted, so Escape during a
    // download doesn't travel on to the parent.
    if (CapsuleButton* pressed = keyButton(event->key()))
        pressed->click();
}
