/*
 * Takes the current and the new password, sends them to the account and then turns into a
 * confirmation in the same window. Two flags carry the state: `working_` while a request runs and
 * `done_` after success. Whatever changes a flag or a field ends in refresh(), which works out the
 * whole look from them. The dialog deletes itself on closing, so an answer may come when it is
 * gone.
 */
#include "ui/account/change_password_sheet.h"

#include "platform/graphemes.h"
#include "service/account.h"
#include "ui/account/form_parts.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

ChangePasswordSheet::ChangePasswordSheet(Account& account, QWidget* parent)
    : QDialog(parent)
    , account_(account)
{
    setWindowTitle(QStringLiteral("Change password"));
    setWindowModality(Qt::WindowModal);
    // The sheet must be created with new, and a pointer to it is not to be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the width is fixed; refresh() fits the height to the parts shown.
    setFixedWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    title_ = FormParts::title(QString(), this, 20);
    layout->addWidget(title_);

    changed_ = FormParts::note(QStringLiteral("Use your new password the next time you sign in. We sent an email to "
                                              "say it was changed."),
                               this, 13, Theme::primaryText);
    layout->addWidget(changed_);

    form_ = new QWidget(this);
    auto* body = FormParts::column(16);
    form_->setLayout(body);
    auto* fields = FormParts::column(6);
    current_ = FormParts::labelledField(fields, QStringLiteral("Current password"), form_, true);
    new_ = FormParts::labelledField(fields, QStringLiteral("New password (at least 8 characters)"), form_, true, true);
    confirm_ = FormParts::labelledField(fields, QStringLiteral("Confirm new password"), form_, true, true);
    mismatch_ = FormParts::note(QStringLiteral("The passwords don't match."), form_, 12, Theme::red);
    fields->addWidget(mismatch_);
    body->addLayout(fields);
    error_ = new MessageLine(form_);
    body->addWidget(error_);
    layout->addWidget(form_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new CapsuleButton(QStringLiteral("Cancel"), this);
    cancel_->setSize(CapsuleButton::Size::large);
    change_ = new WorkingButton(QStringLiteral("Change password"), 110, this);
    doneButton_ = new CapsuleButton(QStringLiteral("Done"), this);
    doneButton_->setStyle(CapsuleButton::Style::prominent);
    doneButton_->setSize(CapsuleButton::Size::large);
    buttons->addWidget(cancel_);
    buttons->addWidget(change_);
    buttons->addWidget(doneButton_);
    layout->addLayout(buttons);

    for (QLineEdit* edit : {current_, new_, confirm_})
        connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(change_, &QAbstractButton::clicked, this, [this] { change(); });
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(doneButton_, &QAbstractButton::clicked, this, &QDialog::accept);
    // Sets the title, which was made empty, and hides the parts for later before the sheet is
    // first shown.
    refresh();
}

void ChangePasswordSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::popover);
}

void ChangePasswordSheet::keyPressEvent(QKeyEvent* event)
{
    // Return is the default action from any field: "Change password" in the
    // form, "Done" after the change; Escape cancels either way (the dialog's
    // own handling).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // change() makes its own checks, so Return in an unfinished form or during a request does
        // nothing.
        if (done_)
            accept();
        else
            change();
        // The key must not go on to QDialog, which would click its default button for it.
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ChangePasswordSheet::canChange() const
{
    // The length comes from graphemeCount(), not from QString::size(), which counts UTF-16 units.
    // "abcdefgh" entered twice passes and "abcdefg" fails with 7. The current password need only
    // be present; whether it is right is for the account to say.
    return !current_->text().isEmpty() && graphemeCount(new_->text()) >= 8 && confirm_->text() == new_->text();
}

void ChangePasswordSheet::refresh()
{
    title_->setText(done_ ? QStringLiteral("Password changed") : QStringLiteral("Change password"));
    changed_->setVisible(done_);
    form_->setVisible(!done_);
    cancel_->setVisible(!done_);
    change_->setVisible(!done_);
    doneButton_->setVisible(done_);
    // An empty confirmation is not called a mismatch yet. With "abcdefgh" above, the note appears
    // at the first "a" typed here and goes once all eight match.
    mismatch_->setVisible(!confirm_->text().isEmpty() && confirm_->text() != new_->text());
    change_->setWorking(working_);
    change_->setEnabled(!working_ && canChange());
    // Comes last, because the height depends on which parts are visible now.
    adjustSize();
}

void ChangePasswordSheet::change()
{
    if (!canChange() || working_)
        return;
    // Set before the request, so that a second Return or click ends at the test above.
    working_ = true;
    // Takes away the message of an earlier attempt, which would otherwise stand beside the running
    // one.
    error_->setError(std::nullopt);
    refresh();
    account_.changePassword(
        current_->text(), new_->text(), [this, sheet = QPointer(this)](const std::optional<Account::SignInError>& failure) {
            // `this` is captured as well, but may be used only after this test.
            if (!sheet)
                return;
            if (failure) {
                // The fields keep their text after a failure, so the user can correct one of them
                // and try again.
                error_->setError(failure->message);
            } else {
                // Each clear() emits textChanged and so runs refresh() with the old flags. The
                // refresh() at the end, after both flags are set, gives the final look.
                current_->clear();
                new_->clear();
                confirm_->clear();
                done_ = true;
            }
            // Reset on success and failure alike; after a failure the button would otherwise stay
            // disabled.
            working_ = false;
            refresh();
        });
}
