/*
 * Paints a ring with an arc on it, moved along by a timer that the show and hide events start and
 * stop.
 */
#include "ui/kit/spinner.h"

#include "ui/kit/theme.h"

#include <QPainter>

Spinner::Spinner(int diameter, QWidget* parent)
    : QWidget(parent)
    , diameter_(diameter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 50 ms each make one turn in 600 ms.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void Spinner::showEvent(QShowEvent* event)
{
    timer_.start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = std::max(2.0, diameter_ / 9.0);
    // Half the stroke falls outside the path, so the inset keeps it within the diameter; 18 gives
    // a stroke of 2.
    const QRectF circle = QRectF(0, 0, diameter_, diameter_).adjusted(line, line, -line, -line);
    painter.setPen(QPen(Theme::cardBorder, line));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Theme::secondaryText, line, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(circle, -angle_ * 16, 100 * 16);
}
