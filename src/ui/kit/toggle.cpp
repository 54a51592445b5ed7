/*
 * Draws a checkable button as a switch with its label to the right. The on or off state, clicks
 * and keys come from the base button; painting only reads that state. sizeHint reserves the room
 * that paintEvent then fills from the same measures, so the two must change together.
 */
#include "ui/kit/toggle.h"

#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int switchWidth = 32;
constexpr int switchHeight = 18;
constexpr int gap = 8;

}  // namespace

Toggle::Toggle(const QString& label, QWidget* parent)
    : KeyboardButton(parent)
    , label_(label)
{
    setCheckable(true);
    setFont(Fonts::rounded(Theme::bodySize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QSize Toggle::sizeHint() const
{
    return {switchWidth + gap + fontMetrics().horizontalAdvance(label_) + 1, Theme::controlHeight};
}

void Toggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal top = (height() - switchHeight) / 2.0;
    // Half a pixel in on each side gives the antialiased edge room inside the widget: at a height
    // of 26, top is 4 and the track runs from 4.5 to 21.5.
    const QRectF track(0.5, top + 0.5, switchWidth - 1, switchHeight - 1);
    QPainterPath capsule;
    capsule.addRoundedRect(track, track.height() / 2, track.height() / 2);
    QColor fill = isChecked() ? Theme::accent : Theme::fieldBorder;
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.4);
    painter.fillPath(capsule, fill);
    paintFocusMark(painter, capsule, isChecked() ? Theme::accentText : QColor());

    const qreal knob = switchHeight - 4;
    // The knob is 14 wide with a margin of 2, so its left edge is at 2 when off and at 32 - 2 - 14
    // = 16 when on.
    const qreal x = isChecked() ? switchWidth - 2 - knob : 2;
    QColor knobColor(0xf2, 0xf2, 0xf5);
    if (!isEnabled())
        knobColor.setAlphaF(0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(knobColor);
    painter.drawEllipse(QRectF(x, top + 2, knob, knob));

    painter.setPen(isEnabled() ? Theme::primaryText : Theme::disabledText);
    painter.drawText(QRect(switchWidth + gap, 0, width() - switchWidth - gap, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     label_);
}
