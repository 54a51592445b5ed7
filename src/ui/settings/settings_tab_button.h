#pragma once

#include "ui/kit/keyboard_button.h"

// One tab of the settings window: a symbol over its title, marked while
// chosen, with a numeric badge when the count is above 0.
class SettingsTabButton : public KeyboardButton {
    Q_OBJECT

public:
    SettingsTabButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    void setBadge(int count);
    int badge() const { return badge_; }

    QSize sizeHint() const override { return {84, 52}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString symbol_;
    int badge_ = 0;
};
