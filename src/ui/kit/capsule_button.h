#pragma once

#include "ui/kit/keyboard_button.h"

#include <QColor>
#include <QFont>
#include <QString>

// A button drawn as a capsule, optionally with a symbol before its label.
// Tab reaches it; a click leaves the focus where the user was typing.
// The label is plain text: "&" shows as itself and makes no mnemonic.
class CapsuleButton : public KeyboardButton {
    Q_OBJECT

public:
    enum class Style {
        glass,      // a light frosted capsule
        prominent,  // filled with the accent colour
        plain,      // the label alone
    };
    enum class Size { regular, large };

    explicit CapsuleButton(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    void setLabel(const QString& label);
    // A symbol name (Symbols) drawn before the label; empty for none.
    void setSymbol(const QString& symbol);
    // The symbol's own colour (a colour swatch); invalid: the label's.
    void setSymbolColor(const QColor& color);
    void setStyle(Style style);
    void setSize(Size size);
    void setLabelFont(const QFont& font);
    // Space left and right of the content.
    void setPadding(int horizontal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void changed();

    QString label_;
    QString symbol_;
    QColor symbolColor_;
    Style style_ = Style::glass;
    Size size_ = Size::regular;
    QFont font_;
    int padding_;
    bool hovered_ = false;
};
