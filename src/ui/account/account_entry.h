#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
struct AccountContext;

// The signed-out card's content: the sign-in screen, or the create-account
// or forgotten-password screen the user switched to.
class AccountEntry : public QWidget {
    Q_OBJECT
public:
    enum class Screen { signIn, create, forgot };

    AccountEntry(const AccountContext& context, const std::optional<QString>& reason,
                 std::function<void()> onSignedIn, QWidget* parent = nullptr);

    Screen screen() const { return screen_; }
    QWidget* form() const { return form_; }
    // A new reason keeps the screen and what was typed.
    void setReason(const std::optional<QString>& reason);

private:
    void show(Screen screen);

    const AccountContext& context_;
    std::optional<QString> reason_;
    std::function<void()> onSignedIn_;
    Screen screen_ = Screen::signIn;
    QVBoxLayout* layout_;
    QWidget* form_ = nullptr;
};
