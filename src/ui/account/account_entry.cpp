/*
 * Keeps one form at a time in its layout and swaps it when a form's callback asks. Each switch
 * builds a new form, so typed text doesn't survive it, while the reason is kept here and given to
 * the next sign-in form. The context is held by reference and must outlive this widget.
 */
#include "ui/account/account_entry.h"

#include "ui/account/account_context.h"
#include "ui/account/forgot_password_form.h"
#include "ui/account/sign_in_form.h"
#include "ui/account/sign_up_form.h"

#include <QVBoxLayout>

AccountEntry::AccountEntry(const AccountContext& context, const std::optional<QString>& reason,
                           std::function<void()> onSignedIn, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , reason_(reason)
    , onSignedIn_(std::move(onSignedIn))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    show(Screen::signIn);
}

void AccountEntry::setReason(const std::optional<QString>& reason)
{
    reason_ = reason;
    // The cast gives null for the other two forms. They don't show the reason, but going back to
    // sign-in will.
    if (auto* signIn = qobject_cast<SignInForm*>(form_))
        signIn->setReason(reason);
}

void AccountEntry::show(const Screen screen)
{
    screen_ = screen;
    // The old form may be the one whose button asked for the switch.
    if (form_) {
        // Deletion waits for the event loop, so the old form is hidden and taken out of the layout
        // now; otherwise both forms would share the space for a while.
        form_->hide();
        layout_->removeWidget(form_);
        form_->deleteLater();
    }
    const auto back = [this] { show(Screen::signIn); };
    switch (screen) {
    case Screen::signIn:
        form_ = new SignInForm(context_, reason_,
                               {.onSignedIn = onSignedIn_,
                                .onCreate = [this] { show(Screen::create); },
                                .onForgot = [this] { show(Screen::forgot); }},
                               this);
        break;
    case Screen::create: form_ = new SignUpForm(context_, back, this); break;
    case Screen::forgot: form_ = new ForgotPasswordForm(context_, onSignedIn_, back, this); break;
    }
    layout_->addWidget(form_);
    form_->show();
}
