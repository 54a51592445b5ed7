/*
 * Resets a forgotten password in two steps on one widget. A successful reply to sendCode sets
 * sent_, which swaps the login field for the code and password fields; resetPassword then sends
 * login, code and new password together. refresh derives titles, visibility and enabled buttons
 * from sent_, working_ and the field texts, so it has to run after a change to any of them. The
 * replies of both requests may arrive when the form is gone, which is why they test a QPointer
 * before touching it.
 */
#include "ui/account/forgot_password_form.h"

#include "platform/graphemes.h"
#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_words.h"
#include "ui/account/account_context.h"
#include "ui/account/code_field.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pause after a code was sent before the code field takes the focus.
constexpr int focusDelayMs = 150;

}  // namespace

// The context is held by reference and read again at each request, so it must outlive the form.
ForgotPasswordForm::ForgotPasswordForm(const AccountContext& context, std::function<void()> onSignedIn,
                                       std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , onSignedIn_(std::move(onSignedIn))
{
    auto* layout = FormParts::column(16);
    setLayout(layout);

    auto* header = FormParts::column(4);
    title_ = FormParts::title(QString(), this);
    explanation_ = FormParts::note(QString(), this);
    header->addWidget(title_);
    header->addWidget(explanation_);
    layout->addLayout(header);

    stepOne_ = new QWidget(this);
    auto* one = FormParts::column(6);
    stepOne_->setLayout(one);
    login_ = FormParts::labelledField(one, QStringLiteral("Username or email"), stepOne_);
    // Nothing is connected yet, so this text doesn't trigger refresh; the call at the end of the
    // constructor takes it into account.
    login_->setText(context.defaults.stringValue(accountUsernameKey).value_or(QString()));
    layout->addWidget(stepOne_);

    stepTwo_ = new QWidget(this);
    auto* two = FormParts::column(16);
    stepTwo_->setLayout(two);
    two->addWidget(FormParts::senderHint(
        context, QStringLiteral("It can take a minute and may land in Spam or Promotions."), stepTwo_));
    auto* fields = FormParts::column(6);
    fields->addWidget(FormParts::caption(QStringLiteral("Code"), stepTwo_));
    code_ = new CodeField(24, stepTwo_);
    fields->addWidget(code_);
    password_ = FormParts::labelledField(fields, QStringLiteral("New password (at least 8 characters)"), stepTwo_,
                                         true, true);
    confirm_ = FormParts::labelledField(fields, QStringLiteral("Confirm new password"), stepTwo_, true, true);
    mismatch_ = FormParts::note(QStringLiteral("The passwords don't match."), stepTwo_, 12, Theme::red);
    fields->addWidget(mismatch_);
    two->addLayout(fields);
    layout->addWidget(stepTwo_);

    // Sits outside both steps, so a failure in either one shows in the same place.
    message_ = new MessageLine(this);
    layout->addWidget(message_);

    auto* buttons = new QHBoxLayout;
    // Three buttons share the card's width in the second step.
    buttons->setSpacing(4);
    auto* back = new TextButton(QStringLiteral("Back to sign in"), 13, Theme::secondaryText, this);
    resend_ = new CapsuleButton(QStringLiteral("Send a new code"), this);
    primary_ = new WorkingButton(QStringLiteral("Send code"), 110, this);
    buttons->addWidget(back);
    buttons->addWidget(resend_);
    buttons->addStretch(1);
    buttons->addWidget(primary_);
    layout->addLayout(buttons);

    connect(back, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
    connect(resend_, &QAbstractButton::clicked, this, [this] { sendCode(); });
    // The step is looked up at the click, so one connection serves both titles of the button.
    connect(primary_, &QAbstractButton::clicked, this, [this] { sent_ ? resetPassword() : sendCode(); });
    connect(login_, &QLineEdit::returnPressed, this, [this] { sendCode(); });
    connect(password_, &QLineEdit::returnPressed, confirm_, [this] { confirm_->setFocus(); });
    connect(confirm_, &QLineEdit::returnPressed, this, [this] { resetPassword(); });
    // The sixth digit moves the focus on to the password, whether it was typed or came with a
    // paste.
    connect(code_, &CodeField::codeChanged, this, [this] {
        refresh();
        if (code_->complete())
            password_->setFocus();
    });
    for (QLineEdit* edit : {login_, password_, confirm_})
        connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
}

// Showing the form again in the second step lands on the code field, not on the hidden login. The
// cast gives both arms of the choice one pointer type.
void ForgotPasswordForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    (sent_ ? static_cast<QLineEdit*>(code_) : login_)->setFocus();
}

// Length is counted in graphemes, so a letter with a combining accent is one of the eight. An
// empty confirmation fails too, as it can't equal a password of eight or more.
bool ForgotPasswordForm::canReset() const
{
    return code_->complete() && graphemeCount(password_->text()) >= 8 && confirm_->text() == password_->text();
}

void ForgotPasswordForm::setWorking(const bool working)
{
    working_ = working;
    refresh();
}

void ForgotPasswordForm::refresh()
{
    title_->setText(sent_ ? QStringLiteral("Check your email") : QStringLiteral("Reset your password"));
    explanation_->setText(sent_ ? QStringLiteral("If there's an account with that username or email, we sent it a "
                                                 "6-digit code. The email also has your username.")
                                : QStringLiteral("Type your username or the email address on your account. We'll "
                                                 "email you a code."));
    stepOne_->setVisible(!sent_);
    stepTwo_->setVisible(sent_);
    resend_->setVisible(sent_);
    resend_->setEnabled(!working_);
    // An empty confirmation isn't reported as a mismatch, so the line stays away until the user
    // starts to repeat the password.
    mismatch_->setVisible(!confirm_->text().isEmpty() && confirm_->text() != password_->text());
    primary_->setTitle(sent_ ? QStringLiteral("Save password") : QStringLiteral("Send code"));
    primary_->setWorking(working_);
    // The first step needs a login that isn't just spaces and tabs; the second needs everything
    // canReset asks for. A running request disables the button in both.
    primary_->setEnabled(!working_ && (sent_ ? canReset() : !FormParts::trimmed(login_->text()).isEmpty()));
}

void ForgotPasswordForm::sendCode()
{
    // Return in the login field comes here without passing through a button, so disabling the
    // buttons alone wouldn't stop a second request.
    if (working_)
        return;
    message_->setError(std::nullopt);
    message_->setNote(std::nullopt);
    setWorking(true);
    context_.account.forgotPassword(
        FormParts::trimmed(login_->text()),
        [this, form = QPointer(this)](const std::optional<Account::SignInError>& failure) {
            if (!form)
                return;
            if (failure) {
                message_->setError(failure->message);
                setWorking(false);
                return;
            }
            // Here sent_ still tells whether an earlier code went out, so the note appears for a
            // repeat only. Setting sent_ first would show it with the first code as well.
            if (sent_)
                message_->setNote(QStringLiteral(
                    "A new code is on its way. Use the code in the newest email; earlier codes stop working."));
            sent_ = true;
            refresh();
            // working_ stays true through the delay, so the buttons remain disabled until the code
            // field has the focus. With the form as its context, the timer's call is dropped if
            // the form is destroyed meanwhile.
            QTimer::singleShot(focusDelayMs, this, [this] {
                code_->setFocus();
                setWorking(false);
            });
        });
}

void ForgotPasswordForm::resetPassword()
{
    // Return in the confirmation field bypasses the disabled button, so the conditions are tested
    // again.
    if (!canReset() || working_)
        return;
    message_->setError(std::nullopt);
    message_->setNote(std::nullopt);
    setWorking(true);
    // afterSignIn and onSignedIn are captured as copies: the sign-in has to be completed even if
    // the form was destroyed during the request, when its members can no longer be read.
    context_.account.resetPassword(
        FormParts::trimmed(login_->text()), code_->text(), password_->text(),
        [this, form = QPointer(this), afterSignIn = context_.session.afterSignIn,
         onSignedIn = onSignedIn_](const std::optional<Account::SignInError>& failure) {
            // The passwords are cleared before the callbacks run, since those may close the form.
            // After a failure they stay, so the user can correct the code alone.
            if (!failure && form) {
                password_->clear();
                confirm_->clear();
            }
            // A false result from afterSignIn holds back onSignedIn, though the reset itself
            // succeeded.
            if (!failure && afterSignIn())
                onSignedIn();
            // Tested anew, because the callbacks above may have destroyed the form.
            if (!form)
                return;
            if (failure)
                message_->setError(failure->message);
            setWorking(false);
        });
}
