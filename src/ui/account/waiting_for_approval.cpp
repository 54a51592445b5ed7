/*
 * Tells the user that the account awaits approval and lets them ask for its state at once.
 * checkNow() has the account refresh itself, then runs the session's afterSignIn and ends the
 * button's spinner. The button itself holds the record of a running check. The text depends on a
 * stored address, so paintEvent() compares it with a fresh sentence() and replaces it when they
 * differ.
 */
#include "ui/account/waiting_for_approval.h"

#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_words.h"
#include "ui/account/account_context.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

WaitingForApproval::WaitingForApproval(const AccountContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    auto* layout = FormParts::column(16);
    setLayout(layout);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    hourglass_ = new SymbolIcon(QStringLiteral("hourglass"), 30, Theme::orange, this);
    hourglass_->setPulsing(true);
    header->addWidget(hourglass_);
    header->addWidget(FormParts::title(QStringLiteral("Waiting for approval"), this), 1);
    layout->addLayout(header);

    text_ = FormParts::note(sentence(), this, 14, Theme::primaryText);
    layout->addWidget(text_);
    layout->addWidget(FormParts::note(QStringLiteral("You can leave this window open, and the app carries on by "
                                                     "itself, or quit and open it again later."),
                                      this));

    auto* buttons = new QHBoxLayout;
    auto* signOut = new TextButton(QStringLiteral("Sign out"), 13, Theme::secondaryText, this);
    check_ = new WorkingButton(QStringLiteral("Check now"), 90, this);
    check_->setStyle(CapsuleButton::Style::glass);
    buttons->addWidget(signOut);
    buttons->addStretch(1);
    buttons->addWidget(check_);
    layout->addLayout(buttons);

    connect(signOut, &QAbstractButton::clicked, this, [&context] { context.session.signOut(); });
    connect(check_, &QAbstractButton::clicked, this, [this] { checkNow(); });
}

// A missing and an empty stored address both become "your address". All three values go into one
// arg() call, which fills the places in a single pass: a "%2" inside the app's name would stay as
// it is, where chained calls would replace it.
QString WaitingForApproval::sentence() const
{
    const QString address = context_.defaults.stringValue(accountEmailKey).value_or(QString());
    return QStringLiteral("Mireth has your request to use %1. You'll get an email from %2 at %3 when it's ready. "
                          "It may land in Spam or Promotions.")
        .arg(context_.appName, context_.senderAddress,
             address.isEmpty() ? QStringLiteral("your address") : address);
}

// The label is set only when the sentence has changed, since new text asks for another layout and
// paint; the next paint then finds the two equal.
void WaitingForApproval::paintEvent(QPaintEvent* event)
{
    const QString text = sentence();
    if (text_->text() != text)
        text_->setText(text);
    QWidget::paintEvent(event);
}

void WaitingForApproval::setChecking(const bool checking)
{
    check_->setWorking(checking);
    check_->setEnabled(!checking);
}

void WaitingForApproval::checkNow()
{
    if (check_->working())
        return;
    setChecking(true);
    // The reply does not capture `this`. afterSignIn is a copy and runs even without the card, and
    // the card is checked afterwards because that call may lead to its removal.
    context_.account.refresh([card = QPointer(this), afterSignIn = context_.session.afterSignIn] {
        afterSignIn();
        if (card)
            card->setChecking(false);
    });
}
