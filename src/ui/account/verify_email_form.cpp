/*
 * Takes the code from the confirmation e-mail and has the account service check it. A code that
 * becomes complete is sent by itself through confirm(), which Return and the button also use;
 * resend() asks for another code. Both requests share working_, set through setWorking(), so that
 * refresh() disables both buttons while either runs. Replies go to the one message line, as an
 * error or a note.
 */
#include "ui/account/verify_email_form.h"

#include "service/account.h"
#include "ui/account/account_context.h"
#include "ui/account/code_field.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

VerifyEmailForm::VerifyEmailForm(const AccountContext& context, const QString& email, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    auto* layout = FormParts::column(16);
    setLayout(layout);

    auto* header = FormParts::column(4);
    header->addWidget(FormParts::title(QStringLiteral("Check your email"), this));
    header->addWidget(FormParts::note(QStringLiteral("Enter the 6-digit code we sent to ")
                                          + (email.isEmpty() ? QStringLiteral("your email") : email)
                                          + QStringLiteral("."),
                                      this));
    layout->addLayout(header);

    layout->addWidget(FormParts::senderHint(
        context,
        QStringLiteral("It can take a minute and may land in Spam or Promotions. In Gmail, search for ")
            + context.senderAddress + QStringLiteral("."),
        this));

    code_ = new CodeField(30, this);
    code_->setPlaceholderText(QStringLiteral("Code"));
    layout->addWidget(code_);

    message_ = new MessageLine(this);
    layout->addWidget(message_);

    auto* buttons = new QHBoxLayout;
    resend_ = new CapsuleButton(QStringLiteral("Send a new code"), this);
    confirm_ = new WorkingButton(QStringLiteral("Confirm"), 70, this);
    buttons->addWidget(resend_);
    buttons->addStretch(1);
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);

    auto* startOver = new TextButton(QStringLiteral("Wrong email? Start over"), 12, Theme::secondaryText, this);
    layout->addWidget(startOver, 0, Qt::AlignLeft);

    // The buttons are brought up to date first, then a complete code is sent; confirm() sets the
    // working state over that.
    connect(code_, &CodeField::codeChanged, this, [this] {
        refresh();
        if (code_->complete())
            confirm();
    });
    connect(code_, &QLineEdit::returnPressed, this, [this] { confirm(); });
    connect(confirm_, &QAbstractButton::clicked, this, [this] { confirm(); });
    connect(resend_, &QAbstractButton::clicked, this, [this] { resend(); });
    // The reference is to the caller's context, not to a local, so it holds after the constructor
    // returns. The context must outlive the form.
    connect(startOver, &QAbstractButton::clicked, this, [&context] { context.session.signOut(); });
    refresh();
}

void VerifyEmailForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    code_->setFocus();
}

void VerifyEmailForm::setWorking(const bool working)
{
    working_ = working;
    refresh();
}

// Confirm needs a complete code, while a new code can be asked for with the field empty or half
// filled.
void VerifyEmailForm::refresh()
{
    confirm_->setWorking(working_);
    confirm_->setEnabled(!working_ && code_->complete());
    resend_->setEnabled(!working_);
}

// A completed code, Return and the button can all arrive here for the same code; working_ lets
// only the first one send it.
void VerifyEmailForm::confirm()
{
    if (!code_->complete() || working_)
        return;
    message_->setError(std::nullopt);
    setWorking(true);
    context_.account.verify(
        code_->text(), [this, form = QPointer(this),
                        afterSignIn = context_.session.afterSignIn](const std::optional<Account::SignInError>& failure) {
            // The copied afterSignIn runs even if the form has been deleted, and it comes before
            // the check because it may itself lead to the form's removal.
            if (!failure)
                afterSignIn();
            if (!form)
                return;
            if (failure) {
                message_->setError(failure->message);
                // The refused code is removed so that the next one can be typed or pasted into an
                // empty field; Confirm stays disabled until that one is complete.
                code_->clear();
            }
            setWorking(false);
        });
}

// A code completed while this request runs is not sent, since confirm() returns early. It stays in
// the field, and setWorking(false) then enables Confirm for it.
void VerifyEmailForm::resend()
{
    message_->setError(std::nullopt);
    setWorking(true);
    context_.account.resendCode([this, form = QPointer(this)](const std::optional<Account::SignInError>& failure) {
        if (!form)
            return;
        if (failure)
            message_->setError(failure->message);
        else
            message_->setNote(QStringLiteral(
                "A new code is on its way. Use the code in the newest email; earlier codes stop working."));
        setWorking(false);
    });
}
