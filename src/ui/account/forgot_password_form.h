#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class CapsuleButton;
class CodeField;
class MessageLine;
class WorkingButton;
struct AccountContext;

// A new password for a signed-out user, with a code the service e-mails:
// first the login to send the code for, then the code and the new password,
// after which the user is signed in.
class ForgotPasswordForm : public QWidget {
    Q_OBJECT
public:
    ForgotPasswordForm(const AccountContext& context, std::function<void()> onSignedIn, std::function<void()> onBack,
                       QWidget* parent = nullptr);

    void sendCode();
    void resetPassword();
    bool sent() const { return sent_; }

    QLineEdit* loginField() const { return login_; }
    CodeField* codeField() const { return code_; }
    QLineEdit* passwordField() const { return password_; }
    QLineEdit* confirmField() const { return confirm_; }
    WorkingButton* primaryButton() const { return primary_; }
    CapsuleButton* resendButton() const { return resend_; }
    MessageLine* messageLine() const { return message_; }
    QLabel* mismatchLine() const { return mismatch_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool canReset() const;
    void setWorking(bool working);
    void refresh();

    const AccountContext& context_;
    std::function<void()> onSignedIn_;
    QLabel* title_;
    QLabel* explanation_;
    QWidget* stepOne_;
    QWidget* stepTwo_;
    QLineEdit* login_;
    CodeField* code_;
    QLineEdit* password_;
    QLineEdit* confirm_;
    QLabel* mismatch_;
    MessageLine* message_;
    CapsuleButton* resend_;
    WorkingButton* primary_;
    bool sent_ = false;
    bool working_ = false;
};
