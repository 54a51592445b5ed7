/*
 * Draws one symbol at an opacity that a looping animation varies. The wish to pulse is kept in
 * pulseWanted_ apart from the running animation; refreshPulse() weighs it against visibility and
 * the period from Motion, so a pulse stopped by hiding resumes on the next showing. Each new
 * animation value asks for a repaint, which reads strength().
 */
#include "ui/kit/symbol_icon.h"

#include "ui/kit/motion.h"
#include "ui/kit/symbols.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr int pulseMs = 1000;

}  // namespace

SymbolIcon::SymbolIcon(const QString& symbol, int pixelSize, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , size_(pixelSize)
    , color_(color)
{
    setFixedSize(pixelSize, pixelSize);
    pulse_.setStartValue(0.0);
    pulse_.setEndValue(1.0);
    pulse_.setLoopCount(-1);
    connect(&pulse_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SymbolIcon::setPulsing(const bool pulsing)
{
    pulseWanted_ = pulsing;
    refreshPulse();
}

// Runs only while shown: a hidden symbol costs nothing.
void SymbolIcon::refreshPulse()
{
    const auto period = Motion::paced(std::chrono::milliseconds(pulseMs));
    if (pulseWanted_ && isVisible() && period.count() > 0) {
        pulse_.setDuration(int(period.count()));
        pulse_.start();
    }
    else
        pulse_.stop();
    // Needed after a stop too, since the last frame drawn may be a faded one.
    update();
}

void SymbolIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshPulse();
}

void SymbolIcon::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    refreshPulse();
}

qreal SymbolIcon::strength() const
{
    if (!pulsing())
        return 1;
    const double phase = pulse_.currentValue().toDouble();
    // Phase 0 gives 1, a quarter 0.7 and a half 0.4; phase 1 is back at 1, so the loop restarts
    // without a jump.
    return 0.4 + 0.6 * (0.5 + 0.5 * std::cos(2 * std::numbers::pi * phase));
}

void SymbolIcon::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void SymbolIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(strength());
    Symbols::paint(painter, rect(), symbol_, color_, size_);
}
