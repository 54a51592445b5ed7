/*
 * Measures and paints a capsule whose content is an optional symbol, a gap and a label, centred as
 * one group. Setters that can affect the size go through changed(), while hover and symbol colour
 * only repaint. sizeHint() and paintEvent() each work out the content width from the same font and
 * gap, so a change to one must be made in the other too.
 */
#include "ui/kit/capsule_button.h"

#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int symbolGap = 5;

}  // namespace

CapsuleButton::CapsuleButton(const QString& label, QWidget* parent)
    : KeyboardButton(parent)
    , label_(label)
    , font_(Fonts::rounded(Theme::bodySize, QFont::Medium))
    , padding_(Theme::buttonPadding)
{
    setCursor(Qt::ArrowCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setLabel(const QString& label)
{
    label_ = label;
    setAccessibleName(label);
    changed();
}

void CapsuleButton::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    changed();
}

void CapsuleButton::setSymbolColor(const QColor& color)
{
    symbolColor_ = color;
    update();
}

void CapsuleButton::setStyle(Style style)
{
    style_ = style;
    changed();
}

void CapsuleButton::setSize(Size size)
{
    size_ = size;
    changed();
}

void CapsuleButton::setLabelFont(const QFont& font)
{
    font_ = font;
    changed();
}

void CapsuleButton::setPadding(int horizontal)
{
    padding_ = horizontal;
    changed();
}

// With a fixed size policy the layout follows sizeHint() alone, so it must be told to ask again
// before the repaint.
void CapsuleButton::changed()
{
    updateGeometry();
    update();
}

// A 13 px font, a 60 px label, a symbol and a padding of 10 give 60 + 15 + 5 + 20 = 100 px.
// pixelSize() is -1 for a font set in points, so fonts given to setLabelFont() need a pixel size.
QSize CapsuleButton::sizeHint() const
{
    const QFontMetrics metrics(font_);
    int width = metrics.horizontalAdvance(label_);
    if (!symbol_.isEmpty())
        width += font_.pixelSize() + 2 + (label_.isEmpty() ? 0 : symbolGap);
    const int height = size_ == Size::large ? Theme::largeControlHeight : Theme::controlHeight;
    const int textHeight = metrics.height() + 6;
    return {width + 2 * padding_, std::max(height, textHeight)};
}

void CapsuleButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    KeyboardButton::enterEvent(event);
}

void CapsuleButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    KeyboardButton::leaveEvent(event);
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the one-pixel outline on whole pixels and inside the widget: 100
    // by 28 becomes 99 by 27, with a radius of 13.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = bounds.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, radius, radius);

    QColor text = isEnabled() ? Theme::primaryText : Theme::disabledText;
    switch (style_) {
    case Style::glass:
        painter.fillPath(capsule, isDown() ? Theme::glassButtonDown : hovered_ ? Theme::glassButtonHover : Theme::glassButton);
        painter.setPen(QPen(Theme::cardBorder, 1));
        painter.drawPath(capsule);
        break;
    case Style::prominent: {
        QColor fill = Theme::accent;
        // Disabled wins over pressed, and pressed over hovered, so only one adjustment is applied
        // to the accent.
        if (!isEnabled())
            fill.setAlphaF(0.35);
        else if (isDown())
            fill = fill.darker(115);
        else if (hovered_)
            fill = fill.lighter(110);
        painter.fillPath(capsule, fill);
        text = isEnabled() ? Theme::accentText : Theme::disabledText;
        break;
    }
    case Style::plain:
        if (isDown())
            text.setAlphaF(text.alphaF() * 0.6);
        break;
    }

    const QFontMetrics metrics(font_);
    const int labelWidth = metrics.horizontalAdvance(label_);
    const int symbolSize = symbol_.isEmpty() ? 0 : font_.pixelSize() + 2;
    const int gap = symbol_.isEmpty() || label_.isEmpty() ? 0 : symbolGap;
    const int contentWidth = symbolSize + gap + labelWidth;
    // In a 100 px wide button, 80 px of content starts at x = 10; a 15 px symbol and the gap then
    // move the label to 30.
    int x = (width() - contentWidth) / 2;
    if (symbolSize > 0) {
        // A disabled button drops the symbol's own colour, so that symbol and label dim together.
        Symbols::paint(painter, QRectF(x, 0, symbolSize, height()), symbol_,
                       symbolColor_.isValid() && isEnabled() ? symbolColor_ : text, symbolSize);
        x += symbolSize + gap;
    }
    painter.setFont(font_);
    painter.setPen(text);
    painter.drawText(QRect(x, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
    // On the accent's own fill the ring is drawn in the label's white.
    paintFocusMark(painter, capsule, style_ == Style::prominent ? Theme::accentText : QColor());
}
