/*
 * Maps the account's state to one screen in a centred card. Each stateChanged runs follow(), which
 * either updates the present screen in place or removes it and has makeScreen() build the next.
 * The screens don't report back to the gate: what they do changes the account, and its signal
 * brings the gate along.
 */
#include "ui/account/account_gate.h"

#include "service/account.h"
#include "ui/account/account_entry.h"
#include "ui/account/blocked_card.h"
#include "ui/account/terms_agreement.h"
#include "ui/account/verify_email_form.h"
#include "ui/account/waiting_for_approval.h"
#include "ui/kit/crossfade.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The two kinds left out here are those for which makeScreen() returns null; the two lists must
// agree.
bool coversWindow(const AccountState::Kind kind)
{
    return kind != AccountState::Kind::signedIn && kind != AccountState::Kind::checking;
}

}  // namespace

AccountGate::AccountGate(const AccountContext& context, AppModel& model, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , model_(model)
    , card_(new GlassCard(this, 22))
{
    setObjectName(QStringLiteral("accountGate"));
    // Nothing of the window behind may show through the forms.
    card_->setTint(Theme::popover);
    card_->setLayout(new QVBoxLayout);
    auto* centre = new QVBoxLayout(this);
    centre->addWidget(card_, 0, Qt::AlignCenter);
    ReactionPump::shared().attach(&context_.account, &Account::stateChanged, this, [this] { follow(); });
    // Picks the first screen, as no signal comes for a state that already holds.
    follow();
}

void AccountGate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor veil = Theme::window;
    // 0xe0 is 224 of 255, so about 88 percent of what lies behind is covered.
    veil.setAlpha(0xe0);
    painter.fillRect(rect(), veil);
}

void AccountGate::follow()
{
    const AccountState state = context_.account.state();
    // A second signal of the same kind must not rebuild the screen, or typed text would be lost;
    // only the reason or the message is passed on. With no screen in the card the steps below run
    // again and end with the card hidden as before.
    if (shown_ == state.kind && screen_) {
        if (auto* entry = qobject_cast<AccountEntry*>(screen_))
            entry->setReason(state.reason());
        else if (auto* blocked = qobject_cast<BlockedCard*>(screen_))
            blocked->setMessage(state.text);
        return;
    }
    shown_ = state.kind;
    // One card gives way to the next; while the gate covers nothing the
    // window's own fade takes over.
    if (isVisible())
        Crossfade::begin(this, std::chrono::milliseconds(300));
    if (screen_) {
        screen_->hide();
        card_->layout()->removeWidget(screen_);
        screen_->deleteLater();
        // The return below can leave the gate without a screen. A pointer kept here would dangle
        // after the deletion and be used by the next follow().
        screen_ = nullptr;
    }
    card_->setVisible(coversWindow(state.kind));
    if (!coversWindow(state.kind))
        return;
    const bool terms = state.kind == AccountState::Kind::needsTerms;
    const int padding = terms ? 28 : 32;
    card_->layout()->setContentsMargins(padding, padding, padding, padding);
    if (terms)
        card_->setFixedSize(680, 620);
    else {
        // setFixedSize() set both minimum and maximum, and setFixedWidth() resets the width alone.
        // Without these two lines a card that followed the terms would stay 620 high instead of
        // fitting its content.
        card_->setMinimumSize(0, 0);
        card_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        card_->setFixedWidth(440);
    }
    screen_ = makeScreen(state);
    card_->layout()->addWidget(screen_);
    screen_->show();
}

QWidget* AccountGate::makeScreen(const AccountState& state)
{
    switch (state.kind) {
    // The callback for a finished sign-in is empty, here and for the terms, because the changed
    // state already replaces the screen.
    case AccountState::Kind::signedOut: return new AccountEntry(context_, state.reason(), [] {}, card_);
    case AccountState::Kind::needsTerms: return new TermsAgreement(context_, [] {}, card_);
    case AccountState::Kind::blocked: return new BlockedCard(context_, model_, state.text, card_);
    case AccountState::Kind::unverified: return new VerifyEmailForm(context_, state.text, card_);
    case AccountState::Kind::pending: return new WaitingForApproval(context_, card_);
    case AccountState::Kind::signedIn:
    case AccountState::Kind::checking: break;
    }
    return nullptr;
}
