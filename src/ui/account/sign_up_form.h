#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class MessageLine;
class Toggle;
class WorkingButton;
struct AccountContext;

// The create-account screen of the signed-out card. A new account waits
// for its e-mail code, which the gate then asks for.
class SignUpForm : public QWidget {
    Q_OBJECT
public:
    SignUpForm(const AccountContext& context, std::function<void()> onBack, QWidget* parent = nullptr);

    bool canSubmit() const;
    void create();

    QLineEdit* nameField() const { return name_; }
    QLineEdit* emailField() const { return email_; }
    QLineEdit* usernameField() const { return username_; }
    QLineEdit* passwordField() const { return password_; }
    QAbstractButton* agreeBox() const;
    // The checkbox's sentence, with the link to the terms.
    QLabel* agreeSentence() const { return sentence_; }
    WorkingButton* createButton() const { return button_; }
    MessageLine* errorLine() const { return error_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    const AccountContext& context_;
    QLineEdit* name_;
    QLineEdit* email_;
    QLineEdit* username_;
    QLineEdit* password_;
    QAbstractButton* agreed_;
    QLabel* sentence_;
    bool linkFollowed_ = false;
    MessageLine* error_;
    WorkingButton* button_;
    bool working_ = false;
};
