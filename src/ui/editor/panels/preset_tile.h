#pragma once

#include "captions/caption_style.h"

#include "ui/kit/keyboard_button.h"
#include <QImage>

#include <optional>

// One ready-made look of the look panel: "Hello" drawn in the look over a
// grey gradient, and the look's name; outlined in the accent colour and
// named in bold while it is the look in force.
class PresetTile : public KeyboardButton {
    Q_OBJECT

public:
    explicit PresetTile(const CaptionStyle::Look& look, QWidget* parent = nullptr);

    const CaptionStyle::Look& look() const { return look_; }
    bool current() const { return current_; }
    // Draws the tile for the style in force.
    void showStyle(const CaptionStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CaptionStyle::Look look_;
    bool current_ = false;
    std::optional<CaptionStyle> pictureStyle_;
    QImage picture_;
};
