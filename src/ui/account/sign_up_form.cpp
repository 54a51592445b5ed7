/*
 * Collects a new account's details and sends them to the account service. Field edits and the
 * terms box lead to refresh(), which enables the button only when canSubmit() holds and no request
 * runs. The button and Return in a field lead to create(), which raises working_ until the reply
 * has shown an error or cleared the password. Clicks on the terms sentence pass through
 * eventFilter(), which tells the link from the words around it.
 */
#include "ui/account/sign_up_form.h"

#include "platform/graphemes.h"
#include "service/account.h"
#include "ui/account/account_context.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Stands in when the service reports a failure with an empty message.
const QString failedText = QStringLiteral("That didn't work. Please try again.");

}  // namespace

SignUpForm::SignUpForm(const AccountContext& context, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    auto* layout = FormParts::column(14);
    setLayout(layout);

    auto* header = FormParts::column(2);
    header->addWidget(FormParts::title(QStringLiteral("Create an account"), this));
    header->addWidget(FormParts::note(
        QStringLiteral("Mireth approves each new account. You'll get an email when yours is ready."), this));
    layout->addLayout(header);

    auto* fields = FormParts::column(6);
    // Captures the constructor's locals by reference, so it may be called only while the
    // constructor runs; the two connections capture just `this` and outlive it.
    auto block = [&](const QString& label, bool secure) {
        auto* part = FormParts::column(4);
        QLineEdit* edit = FormParts::labelledField(part, label, this, secure);
        part->addSpacing(4);
        fields->addLayout(part);
        connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { create(); });
        return edit;
    };
    name_ = block(QStringLiteral("Your name"), false);
    email_ = block(QStringLiteral("Email"), false);
    username_ = block(QStringLiteral("Username"), false);
    password_ = block(QStringLiteral("Password (at least 8 characters)"), true);
    layout->addLayout(fields);

    auto* terms = new QHBoxLayout;
    terms->setSpacing(6);
    auto* box = new QCheckBox(this);
    box->setFocusPolicy(Qt::TabFocus);
    agreed_ = box;
    terms->addWidget(box, 0, Qt::AlignTop);
    // The address is a setting; a bracket in it must not end the link early.
    const QString address = QString::fromLatin1(context.termsUrl.toEncoded(QUrl::FullyEncoded))
                                .replace(u')', QStringLiteral("%29"));
    sentence_ = FormParts::markdown(QStringLiteral("I agree to the [Terms of Use](") + address + QStringLiteral(")."),
                                    13, context, this);
    // The sentence is the box's label: a click on its words ticks the box,
    // a click on the link opens the terms. Its text is not for selecting.
    sentence_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    sentence_->installEventFilter(this);
    // Emitted while eventFilter() hands the release to the label, so the flag is set by the time
    // that call returns.
    connect(sentence_, &QLabel::linkActivated, this, [this] { linkFollowed_ = true; });
    terms->addWidget(sentence_, 1);
    layout->addLayout(terms);
    connect(box, &QCheckBox::toggled, this, [this] { refresh(); });

    error_ = new MessageLine(this);
    layout->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    auto* back = new TextButton(QStringLiteral("Back to sign in"), 13, Theme::secondaryText, this);
    button_ = new WorkingButton(QStringLiteral("Create account"), 120, this);
    buttons->addWidget(back);
    buttons->addStretch(1);
    buttons->addWidget(button_);
    layout->addLayout(buttons);

    connect(back, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
    connect(button_, &QAbstractButton::clicked, this, [this] { create(); });
    // No field or box has sent a signal yet, so the button's first, disabled state is set here.
    refresh();
}

QAbstractButton* SignUpForm::agreeBox() const
{
    return agreed_;
}

void SignUpForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    name_->setFocus();
}

bool SignUpForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != sentence_ || event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto* release = static_cast<QMouseEvent*>(event);
    if (release->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // The label follows a link under the pointer first; only a click beside
    // the link is the box's.
    linkFollowed_ = false;
    // QLabel's event() is protected, so the call goes through the public one of QObject. A direct
    // call bypasses the event filters, so this filter is not entered again.
    static_cast<QObject*>(sentence_)->event(event);
    if (!linkFollowed_ && sentence_->rect().contains(release->position().toPoint()))
        agreed_->click();
    // The label has already had this release; passing it on would deliver it twice.
    return true;
}

// Lengths count graphemes, so a letter built from two code points counts once. The name and
// username are measured trimmed, as create() sends them: " ab " counts 2 and misses the minimum of
// 3. The password is not trimmed in either place, so its outer spaces count.
bool SignUpForm::canSubmit() const
{
    return !FormParts::trimmed(name_->text()).isEmpty() && email_->text().contains(u'@')
        && graphemeCount(FormParts::trimmed(username_->text())) >= 3 && graphemeCount(password_->text()) >= 8
        && agreed_->isChecked();
}

void SignUpForm::refresh()
{
    button_->setWorking(working_);
    button_->setEnabled(canSubmit() && !working_);
}

void SignUpForm::create()
{
    // Return in a field arrives here even while the button is disabled.
    if (!canSubmit() || working_)
        return;
    working_ = true;
    error_->setError(std::nullopt);
    refresh();
    context_.account.signUp(FormParts::trimmed(name_->text()), FormParts::trimmed(email_->text()),
                              FormParts::trimmed(username_->text()), password_->text(),
                              [this, form = QPointer(this)](const std::optional<Account::SignInError>& failure) {
                                  // The form may be gone when the reply comes, so no member is
                                  // touched before this check.
                                  if (!form)
                                      return;
                                  if (failure)
                                      error_->setError(failure->message.isEmpty() ? failedText : failure->message);
                                  else
                                      password_->clear();
                                  // Clearing the password has already run refresh() with working_
                                  // still true; the call below removes the spinner. After a
                                  // success the empty password keeps the button disabled, and
                                  // after a failure the fields stay filled for another try.
                                  working_ = false;
                                  refresh();
                              });
}
