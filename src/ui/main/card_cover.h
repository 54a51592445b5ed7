#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The cards laid over the window's screens, bottom to top: the account gate,
// the welcome card, the update window. While one shows, everything beneath
// it (the header, the screens and any card under it) is disabled, so it
// takes no clicks and no keys and its shortcuts rest: Return and Escape are
// the top card's alone, and Tab goes round the card's own controls. The
// keyboard goes into a card as it comes up and back where it was when the
// last card goes.
class CardCover : public QObject {
    Q_OBJECT

public:
    CardCover(const QList<QWidget*>& beneath, const QList<QWidget*>& cards, QObject* parent = nullptr);

    // The top card shown; none while the window is uncovered.
    QWidget* topCard() const;
    // Follows the cards' showing and hiding by itself; this is for a change
    // made while the cards' events were held back.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusInto(QWidget* card);

    QList<QWidget*> beneath_;
    QList<QWidget*> cards_;
    QPointer<QWidget> shownTop_;
    // The control that had the keyboard before the first card came up.
    QPointer<QWidget> before_;
};
