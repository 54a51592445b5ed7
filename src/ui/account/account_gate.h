#pragma once

#include "service/account_state.h"
#include "ui/account/account_context.h"

#include <QWidget>

class AppModel;
class GlassCard;

// The layer over the whole window that shows exactly one account screen,
// centred in a card over a veiled backdrop, while the account cannot be
// used; nothing while signed in or while the stored token is checked. The
// account's state alone picks the screen; a screen keeps what was typed for
// as long as the state stays of the same kind. The transcription model is
// there only for the blocked card, which still saves its transcript.
class AccountGate : public QWidget {
    Q_OBJECT
public:
    AccountGate(const AccountContext& context, AppModel& model, QWidget* parent = nullptr);

    // The screen in the card, or none.
    QWidget* screen() const { return screen_; }
    GlassCard* card() const { return card_; }
    const AccountContext& context() const { return context_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QWidget* makeScreen(const AccountState& state);

    AccountContext context_;
    AppModel& model_;
    std::optional<AccountState::Kind> shown_;
    GlassCard* card_;
    QWidget* screen_ = nullptr;
};
