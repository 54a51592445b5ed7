#pragma once

#include "ui/kit/keyboard_button.h"

// A switch with its label after it, on or off; Tab reaches it and Space
// turns it over, like the buttons.
class Toggle : public KeyboardButton {
    Q_OBJECT

public:
    explicit Toggle(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};
