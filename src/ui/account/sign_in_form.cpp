/*
 * Collects a username and password, sends them to the account and reports success or failure.
 * signIn marks the form as working, and the reply clears the password, runs afterSignIn and, if
 * that agrees, onSignedIn, before it shows an error and ends the working state. refresh derives
 * the button from working_ and both fields, so it must follow a change to any of them. Resetting a
 * password and creating an account are left to the caller's actions.
 */
#include "ui/account/sign_in_form.h"

#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_words.h"
#include "ui/account/account_context.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

// The context is kept by reference and must outlive the form, while the actions are moved in and
// belong to it.
SignInForm::SignInForm(const AccountContext& context, const std::optional<QString>& reason, Actions actions,
                       QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , actions_(std::move(actions))
{
    auto* layout = FormParts::column(16);
    setLayout(layout);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* icon = new QLabel(this);
    // The pixmap keeps its proportions, so one that isn't square is smaller than the label in one
    // direction; the fixed size still holds the titles in place.
    icon->setPixmap(context.appIcon.scaled(52, 52, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setFixedSize(52, 52);
    header->addWidget(icon);
    auto* titles = FormParts::column(2);
    titles->addWidget(FormParts::title(QStringLiteral("Sign in"), this));
    titles->addWidget(FormParts::note(QStringLiteral("With your account from any Tovra app, such as Tessly."), this));
    header->addLayout(titles, 1);
    layout->addLayout(header);

    // Icon and text share a widget of their own so that both can be hidden together.
    reasonRow_ = new QWidget(this);
    auto* banner = new QHBoxLayout(reasonRow_);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(6);
    banner->addWidget(new SymbolIcon(QStringLiteral("info.circle"), 15, Theme::orange, reasonRow_), 0, Qt::AlignTop);
    reason_ = FormParts::note(QString(), reasonRow_, 13, Theme::orange);
    banner->addWidget(reason_, 1);
    layout->addWidget(reasonRow_);
    // Needs reason_ and reasonRow_ to exist, so it can't move further up.
    setReason(reason);

    auto* fields = FormParts::column(6);
    username_ = FormParts::labelledField(fields, QStringLiteral("Username or email"), this);
    // Set before the connections below, so the refresh at the end of the constructor is what first
    // evaluates it.
    username_->setText(savedUsername(context));
    password_ = FormParts::labelledField(fields, QStringLiteral("Password"), this, true, true);
    layout->addLayout(fields);

    error_ = new MessageLine(this);
    layout->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    auto* forgot = new TextButton(QStringLiteral("Forgot password?"), 13, Theme::secondaryText, this);
    button_ = new WorkingButton(QStringLiteral("Sign in"), 60, this);
    buttons->addWidget(forgot);
    buttons->addStretch(1);
    buttons->addWidget(button_);
    layout->addLayout(buttons);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::cardBorder.name(QColor::HexArgb)));
    layout->addWidget(divider);

    auto* create = new QHBoxLayout;
    create->addWidget(textLabel(QStringLiteral("First Tovra app?"), Fonts::rounded(13), Theme::secondaryText, this));
    auto* createButton = new CapsuleButton(QStringLiteral("Create an account"), this);
    create->addWidget(createButton);
    create->addStretch(1);
    layout->addLayout(create);

    // Without a keyring the token can't outlive the program: the user would
    // otherwise find the sign-in gone at every start, and not know why.
    keyringNote_ = FormParts::note(QStringLiteral("Your sign-in can't be kept: no keyring is running."), this, 12,
                                   Theme::orange);
    layout->addWidget(keyringNote_);
    ReactionPump::shared().attach(&context.account, &Account::signInKeptChanged, this,
                                  [this] { keyringNote_->setVisible(!context_.account.signInKept()); });
    // The handler above deals with changes, so the state at the start has to be applied once here.
    keyringNote_->setVisible(!context.account.signInKept());

    connect(username_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(password_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(username_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, [this] { signIn(); });
    connect(button_, &QAbstractButton::clicked, this, [this] { signIn(); });
    connect(forgot, &QAbstractButton::clicked, this, [this] { actions_.onForgot(); });
    connect(createButton, &QAbstractButton::clicked, this, [this] { actions_.onCreate(); });
    refresh();
}

// With no username stored the result is an empty string, which leaves the field blank and makes
// showEvent choose it for the focus.
QString SignInForm::savedUsername(const AccountContext& context)
{
    return context.defaults.stringValue(accountUsernameKey).value_or(QString());
}

// Can be called again later to change or remove the banner. Without a reason the whole row is
// hidden, so the layout leaves no gap for it.
void SignInForm::setReason(const std::optional<QString>& reason)
{
    reason_->setText(reason.value_or(QString()));
    reasonRow_->setVisible(reason.has_value());
}

// With a username filled in, the password is what's left to type, so it gets the focus. This
// happens at each show, not just the first.
void SignInForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    (username_->text().isEmpty() ? username_ : password_)->setFocus();
}

// A username of spaces and tabs counts as empty because it is sent trimmed. The password is tested
// and sent as typed, since spaces can be part of it.
void SignInForm::refresh()
{
    button_->setWorking(working_);
    button_->setEnabled(!working_ && !FormParts::trimmed(username_->text()).isEmpty()
                        && !password_->text().isEmpty());
}

void SignInForm::signIn()
{
    // Return in the password field arrives here even while the button is disabled, so a second
    // request is stopped by the flag itself.
    if (working_)
        return;
    working_ = true;
    error_->setError(std::nullopt);
    refresh();
    // The reply may come after the form is destroyed. It therefore carries its own copies of
    // afterSignIn and onSignedIn, which still run then, and a QPointer that turns null with the
    // form.
    context_.account.signIn(
        FormParts::trimmed(username_->text()), password_->text(),
        [this, form = QPointer(this), afterSignIn = context_.session.afterSignIn,
         onSignedIn = actions_.onSignedIn](const std::optional<Account::SignInError>& failure) {
            // Cleared ahead of the callbacks, which may close the form. A failed attempt leaves
            // the password in place for correction.
            if (!failure && form)
                password_->clear();
            // afterSignIn runs only after a success, and its false result keeps onSignedIn from
            // being called.
            if (!failure && afterSignIn())
                onSignedIn();
            // The callbacks may have destroyed the form, so the pointer is tested again before
            // members are used.
            if (!form)
                return;
            if (failure)
                error_->setError(failure->message);
            // Reset last, so the form doesn't accept another attempt while the callbacks are
            // running.
            working_ = false;
            refresh();
        });
}
