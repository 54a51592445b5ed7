#pragma once

#include <QString>
#include <QWidget>

class CapsuleButton;
class CodeField;
class MessageLine;
class WorkingButton;
struct AccountContext;

// The card of an account whose e-mail address is not confirmed: the code
// from the e-mail, typed or pasted, is confirmed as soon as six digits are in.
class VerifyEmailForm : public QWidget {
    Q_OBJECT
public:
    VerifyEmailForm(const AccountContext& context, const QString& email, QWidget* parent = nullptr);

    void confirm();
    void resend();

    CodeField* codeField() const { return code_; }
    WorkingButton* confirmButton() const { return confirm_; }
    CapsuleButton* resendButton() const { return resend_; }
    MessageLine* messageLine() const { return message_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setWorking(bool working);
    void refresh();

    const AccountContext& context_;
    CodeField* code_;
    MessageLine* message_;
    CapsuleButton* resend_;
    WorkingButton* confirm_;
    bool working_ = false;
};
