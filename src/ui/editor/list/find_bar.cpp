/*
 * Lays out the find and replace fields with their buttons and turns their signals into calls of
 * the owner's callbacks; it does no searching itself. Typing in the find field calls findChanged,
 * and the owner answers through showMatches, which reads that field again to set the count and the
 * buttons. Undo keys are shared with the window: a field keeps them only while it has typing of
 * its own to undo or redo.
 */
#include "ui/editor/list/find_bar.h"

#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The fields are this wide where there is room, and give up room down to
// the narrower width in a narrow caption column.
constexpr int fieldWidth = 220;
constexpr int narrowestField = 90;

QLineEdit* field(const QString& placeholder, QWidget* parent)
{
    auto* made = new QLineEdit(parent);
    made->setPlaceholderText(placeholder);
    made->setMinimumWidth(narrowestField);
    made->setMaximumWidth(fieldWidth);
    made->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    made->setFont(Fonts::rounded(Theme::bodySize));
    return made;
}

}  // namespace

// Every callback has to be set, because the handlers call them unchecked and an empty
// std::function throws.
FindBar::FindBar(Actions actions, QWidget* parent)
    : GlassCard(parent, 12)
    , actions_(std::move(actions))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);

    find_ = field(QStringLiteral("Find"), this);
    // Return doesn't go through the button, so the owner gets this call even while "Find next" is
    // disabled.
    connect(find_, &QLineEdit::returnPressed, this, [this] { actions_.findNext(); });
    connect(find_, &QLineEdit::textChanged, this, [this] { actions_.findChanged(); });
    row->addWidget(find_, 10);

    count_ = textLabel(QString(), Fonts::rounded(Theme::captionSize), Theme::secondaryText, this);
    // A fixed width keeps the widgets after it in place while the count grows or disappears.
    count_->setFixedWidth(60);
    count_->setAlignment(Qt::AlignCenter);
    row->addWidget(count_);

    findNext_ = new CapsuleButton(QStringLiteral("Find next"), this);
    connect(findNext_, &QAbstractButton::clicked, this, [this] { actions_.findNext(); });
    row->addWidget(findNext_);

    replace_ = field(QStringLiteral("Replace with"), this);
    connect(replace_, &QLineEdit::returnPressed, this, [this] { actions_.replaceAll(); });
    row->addWidget(replace_, 10);

    replaceAll_ = new CapsuleButton(QStringLiteral("Replace all"), this);
    connect(replaceAll_, &QAbstractButton::clicked, this, [this] { actions_.replaceAll(); });
    row->addWidget(replaceAll_);

    // Against the fields' factor of 10 this takes little, but once they reach their full width it
    // takes the rest and keeps the close button at the right end.
    row->addStretch(1);

    close_ = new CapsuleButton(QString(), this);
    close_->setSymbol(QStringLiteral("xmark"));
    close_->setStyle(CapsuleButton::Style::plain);
    close_->setPadding(4);
    close_->setAccessibleName(QStringLiteral("Close"));
    connect(close_, &QAbstractButton::clicked, this, [this] { actions_.close(); });
    row->addWidget(close_);

    for (QLineEdit* typed : {find_, replace_})
        typed->installEventFilter(this);
    // Runs last since it needs the count and both buttons; with the find field still empty it
    // clears the count and disables them.
    showMatches(0);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    // A field claims Ctrl+Z and Ctrl+Shift+Z even with nothing of its own to
    // undo or redo; then the keys go on to the window's undo of the document.
    if (event->type() != QEvent::ShortcutOverride)
        return GlassCard::eventFilter(watched, event);
    // The filter is installed on the two line edits only, and a ShortcutOverride is a key event,
    // so both casts hold.
    const auto* field = static_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool passUndo = key->matches(QKeySequence::Undo) && !field->isUndoAvailable();
    const bool passRedo = key->matches(QKeySequence::Redo) && !field->isRedoAvailable();
    if (!passUndo && !passRedo)
        return false;
    // Returning true keeps the event from the field, which would accept it; left ignored, it lets
    // Qt go on to match the window's shortcut.
    event->ignore();
    return true;
}

void FindBar::forgetTyping()
{
    for (QLineEdit* typed : {find_, replace_}) {
        // Putting the same text back must not reach findChanged.
        const QSignalBlocker quiet(typed);
        // Setting the text clears the field's undo history.
        typed->setText(typed->text());
    }
}

QString FindBar::findText() const
{
    return find_->text();
}

QString FindBar::replacement() const
{
    return replace_->text();
}

void FindBar::showMatches(int count)
{
    const bool finding = !find_->text().isEmpty();
    count_->setText(finding ? QString::number(count) + QStringLiteral(" found") : QString());
    // Finding needs a text, replacing needs a match: a text found nowhere shows "0 found" with
    // "Find next" enabled and "Replace all" disabled.
    findNext_->setEnabled(finding);
    replaceAll_->setEnabled(count > 0);
}
