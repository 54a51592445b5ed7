#pragma once

#include "ui/kit/keyboard_button.h"

#include <QColor>
#include <QPointer>

#include <QColorDialog>

#include <functional>

// A titled swatch of a colour; pressing it opens a colour chooser (without
// opacity) that hands every colour tried to `pick`, and on Cancel the colour
// from before it opened. Tab reaches it and Space or Return opens the
// chooser, like the buttons.
// The chooser is a window of its own and may outlast the well (a popover
// drops its content as it closes), so `pick` must not depend on the well.
class ColorWell : public KeyboardButton {
    Q_OBJECT

public:
    using Pick = std::function<void(const QColor& color)>;

    ColorWell(const QString& title, Pick pick, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    // Shows a colour without reporting it.
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }
    // The chooser while it is open.
    QColorDialog* chooser() const { return chooser_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openChooser();

    QString title_;
    Pick pick_;
    QColor color_;
    QPointer<QColorDialog> chooser_;
};
