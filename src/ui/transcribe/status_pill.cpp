/*
 * Builds and paints the header pill from what engineLook() returns: the constructor lays out
 * symbol, title and detail once, and setEngine() later swaps their contents. The tint lives in the
 * animation tint_ alone: its current value is what paintEvent() draws, and its ticks ask for the
 * repaints. The engine last shown is kept by the symbol, which setEngine() asks to tell whether
 * anything changed.
 */
#include "ui/transcribe/status_pill.h"

#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/engine_look.h"
#include "ui/transcribe/engine_symbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int radius = 14;

QColor tintOf(const EngineLook& look)
{
    QColor tint = look.color;
    // An inactive look gives a fully transparent tint rather than no colour, so that the animation
    // can fade in both directions.
    tint.setAlphaF(look.active ? 0.28 : 0);
    return tint;
}

}  // namespace

StatusPill::StatusPill(const EngineDisplay engine, QWidget* parent)
    : QWidget(parent)
{
    const EngineLook look = engineLook(engine);
    symbol_ = new EngineSymbol(engine, 16, this);
    auto* symbolFrame = new QWidget(this);
    symbolFrame->setFixedWidth(22);
    auto* centre = new QHBoxLayout(symbolFrame);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(symbol_, 0, Qt::AlignCenter);
    title_ = textLabel(QString(), Fonts::rounded(13, QFont::DemiBold), Theme::primaryText, this);
    detail_ = textLabel(QString(), Fonts::rounded(11), Theme::secondaryText, this);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(symbolFrame);
    row->addLayout(texts);

    tint_.setDuration(350);
    tint_.setEasingCurve(QEasingCurve::OutCubic);
    // With start and end alike, currentValue() holds the first tint before start() is ever called.
    tint_.setStartValue(tintOf(look));
    tint_.setEndValue(tintOf(look));
    connect(&tint_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    title_->setText(look.title);
    detail_->setText(look.detail);
    setAccessibleName(QStringLiteral("Status: ") + look.title);
}

void StatusPill::setEngine(const EngineDisplay engine)
{
    if (engine == symbol_->engine())
        return;
    const EngineLook look = engineLook(engine);
    symbol_->setEngine(engine);
    title_->setText(look.title);
    detail_->setText(look.detail);
    setAccessibleName(QStringLiteral("Status: ") + look.title);
    tint_.stop();
    // A change during a fade sets out from the colour on screen, so the tint does not jump.
    tint_.setStartValue(tint_.currentValue());
    tint_.setEndValue(tintOf(look));
    tint_.start();
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inward keeps the 1-wide border inside the widget, where it is not cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Theme::card);
    const QColor tint = tint_.currentValue().value<QColor>();
    if (tint.alpha() > 0)
        painter.fillPath(shape, tint);
    painter.setPen(QPen(Theme::cardBorder, 1));
    painter.drawPath(shape);
}
