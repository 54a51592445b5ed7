#pragma once

#include "ui/kit/keyboard_button.h"

// The header's button back to the start screen: the application's icon and
// name.
class StartScreenButton : public KeyboardButton {
    Q_OBJECT

public:
    explicit StartScreenButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
