/*
 * Keeps the enabled state and the keyboard focus in step with the topmost card. Show and hide
 * events of the cards, or a direct call, lead to refresh, which compares the top card with the one
 * it last dealt with and acts only on a change.
 */
#include "ui/main/card_cover.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

CardCover::CardCover(const QList<QWidget*>& beneath, const QList<QWidget*>& cards, QObject* parent)
    : QObject(parent)
    , beneath_(beneath)
    , cards_(cards)
{
    for (QWidget* card : cards_)
        card->installEventFilter(this);
    refresh();
}

QWidget* CardCover::topCard() const
{
    for (auto card = cards_.crbegin(); card != cards_.crend(); ++card) {
        if (!(*card)->isHidden())
            return *card;
    }
    return nullptr;
}

bool CardCover::eventFilter(QObject* watched, QEvent* event)
{
    // These events follow a card's own show and hide calls even while the window is hidden, which
    // matches the isHidden test in topCard.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        refresh();
    return QObject::eventFilter(watched, event);
}

void CardCover::refresh()
{
    QWidget* top = topCard();
    if (top == shownTop_)
        return;
    // Saved before anything is disabled, because a widget loses the focus when it is disabled. A
    // second card over the first does not overwrite it.
    if (!shownTop_)
        before_ = QApplication::focusWidget();
    for (QWidget* under : beneath_)
        under->setEnabled(!top);
    // With three cards and the second on top, the index is 1: the first is disabled, the other two
    // stay enabled. Without a top card, 0 enables them all.
    const qsizetype topIndex = top ? cards_.indexOf(top) : 0;
    for (qsizetype index = 0; index < cards_.size(); ++index)
        cards_[index]->setEnabled(index >= topIndex);
    shownTop_ = top;
    if (top)
        focusInto(top);
    else if (before_ && before_->isVisible() && before_->isEnabled())
        before_->setFocus(Qt::OtherFocusReason);
}

// The card's own choice of focus (a form's first field) stands; otherwise
// its first control in Tab order, or the card itself.
void CardCover::focusInto(QWidget* card)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && card->isAncestorOf(focused))
        return;
    // The focus chain is a ring through the whole window, so widgets outside the card are skipped
    // and the walk ends on coming back to the card.
    for (QWidget* widget = card->nextInFocusChain(); widget != card; widget = widget->nextInFocusChain()) {
        if (card->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
            && widget->isVisibleTo(card))
            return widget->setFocus(Qt::OtherFocusReason);
    }
    card->setFocus(Qt::OtherFocusReason);
}
