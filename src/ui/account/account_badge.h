#pragma once

#include "ui/kit/keyboard_button.h"

#include <functional>

class Account;
class QMenu;

// The header's account control while signed in: the user name and the
// captioning time left; its menu shows the time left of the limit and
// signs out with `signOut`. Empty in every other account state.
class AccountBadge : public KeyboardButton {
    Q_OBJECT
public:
    AccountBadge(Account& account, std::function<void()> signOut, QWidget* parent = nullptr);

    // The menu as it is built when the badge is clicked.
    QMenu* makeMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Account& account_;
    std::function<void()> signOut_;
};
