#include "ui/transcribe/engine_glow.h"

#include "ui/transcribe/engine_look.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal radius = 14;
constexpr qreal lineWidth = 3;
constexpr int shadowRadius = 12;

// The frame at full strength; the shadow is drawn at 0.6 of the colour and
// the line at 0.85.
QColor frameColor(const EngineDisplay engine)
{
    const EngineLook look = engineLook(engine);
    QColor color = look.color;
    color.setAlphaF(look.active ? 1 : 0);
    return color;
}

QColor withAlpha(QColor color, const qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

void strokeInside(QPainter& painter, const QRectF& bounds, const qreal inset, const qreal width, const QColor& color)
{
    QPainterPath shape;
    const qreal corner = std::max<qreal>(radius - inset + lineWidth / 2, 2);
    shape.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), corner, corner);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(shape, pen);
}

}  // namespace

EngineGlow::EngineGlow(const EngineDisplay engine, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    color_.setDuration(500);
    color_.setEasingCurve(QEasingCurve::OutCubic);
    color_.setStartValue(frameColor(engine));
    color_.setEndValue(frameColor(engine));
    connect(&color_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void EngineGlow::setEngine(const EngineDisplay engine)
{
    if (engine == engine_)
        return;
    engine_ = engine;
    QColor from = color_.currentValue().value<QColor>();
    QColor to = frameColor(engine);
    // A frame that fades in or out keeps its hue.
    if (from.alpha() == 0)
        from = withAlpha(to, 0);
    if (to.alpha() == 0)
        to = withAlpha(from, 0);
    color_.stop();
    color_.setStartValue(from);
    color_.setEndValue(to);
    color_.start();
}

void EngineGlow::paintEvent(QPaintEvent*)
{
    const QColor color = color_.currentValue().value<QColor>();
    if (color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // The shadow falls inwards, fading with the distance from the line.
    for (int step = 1; step <= shadowRadius; ++step) {
        const qreal fade = 1.0 - qreal(step) / (shadowRadius + 1);
        strokeInside(painter, bounds, lineWidth + step - 0.5, 1, withAlpha(color, 0.6 * 0.35 * fade * fade));
    }
    // The line, softened at its edges by the blur.
    strokeInside(painter, bounds, lineWidth / 2, lineWidth + 2, withAlpha(color, 0.85 * 0.3));
    strokeInside(painter, bounds, lineWidth / 2, lineWidth, withAlpha(color, 0.85));
}
