#include "ui/transcribe/engine_glow.h"

#include "ui/kit/theme.h"
#include "ui/transcribe/engine_look.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal radius = 14;
constexpr qreal lineWidth = 3;
constexpr int shadowRadius = 12;
// Wide enough for the line and its shadow, also where the corners curve.
constexpr int bandWidth = 18;

// The frame at full strength; the shadow is drawn at 0.6 of the colour and
// the line at 0.85.
QColor frameColor(const EngineDisplay engine)
{
    const EngineLook look = engineLook(engine);
    return Theme::withAlpha(look.color, look.active ? 1 : 0);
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
    connect(&color_, &QVariantAnimation::valueChanged, this, &EngineGlow::repaintBands);
}

void EngineGlow::setEngine(const EngineDisplay engine)
{
    if (engine == engine_)
        return;
    engine_ = engine;
    // From where the fade has got to, in the hue it was heading for, whose
    // frame is drawn already.
    QColor from = color_.endValue().value<QColor>();
    from.setAlphaF(color_.currentValue().value<QColor>().alphaF());
    QColor to = frameColor(engine);
    // A frame that fades in or out keeps its hue.
    if (from.alpha() == 0)
        from = Theme::withAlpha(to, 0);
    if (to.alpha() == 0)
        to = Theme::withAlpha(from, 0);
    color_.stop();
    color_.setStartValue(from);
    color_.setEndValue(to);
    color_.start();
}

// The frame lies in a band along the edges; nothing else is drawn or
// repainted beneath it.
QRect EngineGlow::band(const int edge) const
{
    const int w = width(), h = height();
    switch (edge) {
    case 0: return {0, 0, w, bandWidth};
    case 1: return {0, h - bandWidth, w, bandWidth};
    case 2: return {0, bandWidth, bandWidth, h - 2 * bandWidth};
    default: return {w - bandWidth, bandWidth, bandWidth, h - 2 * bandWidth};
    }
}

void EngineGlow::repaintBands()
{
    for (int edge = 0; edge < 4; ++edge)
        update(band(edge));
}

// Drawn once per size and hue at full strength: a fade only changes the
// opacity a frame is laid down with, and a change of hue blends two frames.
const QPixmap& EngineGlow::frame(const QRgb hue)
{
    const qreal ratio = devicePixelRatioF();
    if (framesSize_ != size() * ratio) {
        frames_.clear();
        framesSize_ = size() * ratio;
    }
    QPixmap& drawn = frames_[hue];
    if (!drawn.isNull())
        return drawn;
    drawn = QPixmap(framesSize_);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QColor solid(hue);
    // The shadow falls inwards, fading with the distance from the line.
    for (int step = 1; step <= shadowRadius; ++step) {
        const qreal fade = 1.0 - qreal(step) / (shadowRadius + 1);
        strokeInside(painter, bounds, lineWidth + step - 0.5, 1, Theme::withAlpha(solid, 0.6 * 0.35 * fade * fade));
    }
    // The line, softened at its edges by the blur.
    strokeInside(painter, bounds, lineWidth / 2, lineWidth + 2, Theme::withAlpha(solid, 0.85 * 0.3));
    strokeInside(painter, bounds, lineWidth / 2, lineWidth, Theme::withAlpha(solid, 0.85));
    return drawn;
}

void EngineGlow::paintEvent(QPaintEvent*)
{
    const QColor from = color_.startValue().value<QColor>();
    const QColor to = color_.endValue().value<QColor>();
    const qreal progress = color_.state() == QAbstractAnimation::Running
                               ? color_.easingCurve().valueForProgress(qreal(color_.currentTime()) / color_.duration())
                               : 1;
    QPainter painter(this);
    for (const auto& [color, share] : {std::pair{from, 1 - progress}, std::pair{to, progress}}) {
        const qreal opacity = color.alphaF() * share;
        if (opacity <= 0)
            continue;
        const QPixmap& drawn = frame(color.rgb());
        const qreal ratio = drawn.devicePixelRatio();
        painter.setOpacity(opacity);
        for (int edge = 0; edge < 4; ++edge) {
            const QRectF target(band(edge));
            painter.drawPixmap(target, drawn, QRectF(target.topLeft() * ratio, target.size() * ratio));
        }
    }
}
