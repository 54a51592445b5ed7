/*
 * Paints a fixed 26-point circle from two values, the number given at construction and the done
 * flag, which setDone() can switch either way with a repaint only on a change.
 */
#include "ui/transcribe/step_badge.h"

#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QPainter>

namespace {

constexpr int diameter = 26;

}  // namespace

StepBadge::StepBadge(const int number, QWidget* parent)
    : QWidget(parent)
    , number_(number)
{
    setFixedSize(diameter, diameter);
}

void StepBadge::setDone(const bool done)
{
    if (done_ == done)
        return;
    done_ = done;
    update();
}

void StepBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = done_ ? Theme::green : Theme::accent;
    if (!done_)
        fill.setAlphaF(0.85);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(rect()));
    if (done_) {
        // The checkmark replaces the number, so painting ends before the text is drawn.
        Symbols::paint(painter, rect(), u"checkmark", Qt::white, 15);
        return;
    }
    painter.setPen(Qt::white);
    painter.setFont(Fonts::rounded(13, QFont::Bold));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
}
