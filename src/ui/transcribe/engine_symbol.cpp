/*
 * Draws the symbol of the current engine state and animates it from one timer. setEngine()
 * restarts two counters, tick() advances them, and paintEvent() works out size, opacity and angle
 * from them alone. refreshMotion() decides whether the timer runs, so it is called wherever the
 * state, the counters or the visibility change.
 */
#include "ui/transcribe/engine_symbol.h"

#include "ui/kit/symbols.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr int tickMs = 33;
constexpr int replaceMs = 220;
constexpr int periodMs = 1600;

}  // namespace

EngineSymbol::EngineSymbol(const EngineDisplay engine, const int size, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , look_(engineLook(engine))
    , size_(size)
{
    setFixedSize(size, size);
    // Counts as already replaced, so the first symbol appears at full size instead of growing in.
    sinceReplaced_ = replaceMs;
    ticks_.setInterval(tickMs);
    connect(&ticks_, &QTimer::timeout, this, &EngineSymbol::tick);
}

void EngineSymbol::setEngine(const EngineDisplay engine)
{
    if (engine == engine_)
        return;
    engine_ = engine;
    look_ = engineLook(engine);
    elapsed_ = 0;
    sinceReplaced_ = 0;
    refreshMotion();
    update();
}

void EngineSymbol::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshMotion();
}

void EngineSymbol::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ticks_.stop();
}

// Ticks while the symbol moves or is being replaced, and only while shown.
void EngineSymbol::refreshMotion()
{
    const bool wanted = isVisible() && (look_.effect != SymbolEffect::none || sinceReplaced_ < replaceMs);
    if (wanted && !ticks_.isActive())
        ticks_.start();
    else if (!wanted)
        ticks_.stop();
}

void EngineSymbol::tick()
{
    elapsed_ = (elapsed_ + tickMs) % periodMs;
    sinceReplaced_ = std::min(sinceReplaced_ + tickMs, replaceMs);
    // With no repeating effect this stops the timer once the growth is over, at the seventh tick
    // (231 ms, capped at 220); the update below still paints the full size.
    refreshMotion();
    update();
}

void EngineSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double phase = double(elapsed_) / periodMs;
    const double wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
    // Grows from 0.6 to 1: at 99 ms it is 0.6 + 0.4 * 0.45 = 0.78.
    double scale = 0.6 + 0.4 * double(sinceReplaced_) / replaceMs;
    QColor color = look_.color;
    switch (look_.effect) {
    case SymbolEffect::none: break;
    // The phase stays below 1, so the floor gives 0 to 3 and the opacity about 0.35, 0.57, 0.78
    // and 1, a quarter of the period each.
    case SymbolEffect::variableColor:
        // Brightens step by step, then starts again.
        color.setAlphaF(0.35 + 0.65 * std::floor(phase * 4) / 3);
        break;
    case SymbolEffect::breathe:
        scale *= 0.88 + 0.12 * wave;
        color.setAlphaF(0.7 + 0.3 * wave);
        break;
    case SymbolEffect::rotate:
        painter.translate(rect().center());
        painter.rotate(360 * phase);
        painter.translate(-rect().center());
        break;
    }
    painter.translate(rect().center());
    painter.scale(scale, scale);
    painter.translate(-rect().center());
    Symbols::paint(painter, rect(), look_.symbol, color, size_);
}
