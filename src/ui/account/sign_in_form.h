#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class MessageLine;
class WorkingButton;
struct AccountContext;

// The first screen of the signed-out card: user name or e-mail address and
// password, with the ways to the forgotten-password and create-account
// screens.
class SignInForm : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onSignedIn;
        std::function<void()> onCreate;
        std::function<void()> onForgot;
    };

    SignInForm(const AccountContext& context, const std::optional<QString>& reason, Actions actions,
               QWidget* parent = nullptr);

    // The reason banner changes while the form stays.
    void setReason(const std::optional<QString>& reason);
    void signIn();

    // The last signed-in user name, or empty.
    static QString savedUsername(const AccountContext& context);

    QLineEdit* usernameField() const { return username_; }
    QLineEdit* passwordField() const { return password_; }
    WorkingButton* signInButton() const { return button_; }
    MessageLine* errorLine() const { return error_; }
    QLabel* reasonBanner() const { return reason_; }
    QLabel* keyringNote() const { return keyringNote_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    const AccountContext& context_;
    Actions actions_;
    QWidget* reasonRow_;
    QLabel* reason_;
    QLineEdit* username_;
    QLineEdit* password_;
    MessageLine* error_;
    WorkingButton* button_;
    QLabel* keyringNote_;
    bool working_ = false;
};
