/*
 * Shows why the account is blocked and offers three ways on: save the transcript, sign out, or ask
 * the service again. The save row follows the model, so it appears as soon as there is a
 * transcript. A check doesn't read its result here: a changed account state reaches the card from
 * outside, through setMessage() or by the card's removal.
 */
#include "ui/account/blocked_card.h"

#include "transcribe/app_model.h"
#include "ui/account/account_context.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/theme.h"
#include "ui/shared/save_menu.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

BlockedCard::BlockedCard(const AccountContext& context, AppModel& model, const QString& message, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    auto* layout = FormParts::column(16);
    setLayout(layout);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new SymbolIcon(QStringLiteral("lock.fill"), 19, Theme::primaryText, this));
    title->addWidget(FormParts::title(QStringLiteral("Transcribing is off for this account"), this, 19), 1);
    layout->addLayout(title);

    message_ = FormParts::note(message, this, 14, Theme::primaryText);
    layout->addWidget(message_);

    saveRow_ = new QWidget(this);
    auto* save = new QHBoxLayout(saveRow_);
    save->setContentsMargins(0, 0, 0, 0);
    save->addWidget(FormParts::note(QStringLiteral("You can still save the transcript you have."), saveRow_), 1);
    save->addWidget(new SaveMenu(model, saveRow_));
    saveRow_->setVisible(model.hasTranscript());
    layout->addWidget(saveRow_);

    auto* buttons = new QHBoxLayout;
    auto* signOut = new CapsuleButton(QStringLiteral("Sign out"), this);
    signOut->setSize(CapsuleButton::Size::large);
    tryAgain_ = new WorkingButton(QStringLiteral("Try again"), 70, this);
    buttons->addWidget(signOut);
    buttons->addStretch(1);
    buttons->addWidget(tryAgain_);
    layout->addLayout(buttons);

    // The context is captured by reference and must live as long as the card.
    connect(signOut, &QAbstractButton::clicked, this, [&context] { context.session.signOut(); });
    connect(tryAgain_, &QAbstractButton::clicked, this, [this] { tryAgain(); });
    // The last words of a run stopped by the block may arrive after the card.
    for (auto changed : {&AppModel::linesChanged, &AppModel::inProgressChanged})
        ReactionPump::shared().attach(&model, changed, this, [this] { saveRow_->setVisible(model_.hasTranscript()); });
}

void BlockedCard::setMessage(const QString& message)
{
    message_->setText(message);
    // The row is worked out again here too, so message and row are up to date together.
    saveRow_->setVisible(model_.hasTranscript());
}

void BlockedCard::setChecking(const bool checking)
{
    // Both are needed: the working mark is what tryAgain() tests, and disabling the button stops
    // clicks.
    tryAgain_->setWorking(checking);
    tryAgain_->setEnabled(!checking);
}

void BlockedCard::tryAgain()
{
    // The method is public and can be called without the button, so a disabled button alone
    // wouldn't prevent a second request.
    if (tryAgain_->working())
        return;
    // Set before the request: if the answer came during the call, setting it afterwards would
    // leave the button disabled for good.
    setChecking(true);
    // The check may lift the block and so delete this card before the callback runs; the QPointer
    // is null then. If the account stays blocked, the card lives on and its button is released.
    model_.refreshAccount([card = QPointer(this)] {
        if (card)
            card->setChecking(false);
    });
}
