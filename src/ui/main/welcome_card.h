#pragma once

#include "ui/kit/glass_card.h"

#include <functional>

class CapsuleButton;

// The card that greets the user: the icon and name, what the program does,
// the five steps of the work, what leaves this computer, and "Continue",
// which (as Return and Escape do) calls `done`. It keeps no state of its own.
class WelcomeCard : public GlassCard {
    Q_OBJECT

public:
    struct Step {
        QString symbol;
        QString title;
        QString text;
    };
    static const std::vector<Step>& steps();

    // `serviceHost` is named in the note on what leaves this computer.
    WelcomeCard(const QString& serviceHost, std::function<void()> done, QWidget* parent = nullptr);

    CapsuleButton* continueButton() const { return continue_; }

private:
    QWidget* stepRow(const Step& step);

    CapsuleButton* continue_;
};
