#pragma once

#include "transcribe/engine_display.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A glowing frame in the state's colour along the edge of the whole window
// while a run is under way; invisible otherwise. It fades in, out and from
// colour to colour, and clicks pass through it.
class EngineGlow : public QWidget {
    Q_OBJECT

public:
    explicit EngineGlow(EngineDisplay engine, QWidget* parent = nullptr);

    EngineDisplay engine() const { return engine_; }
    void setEngine(EngineDisplay engine);
    // The frame's colour it is fading to; transparent outside a run.
    QColor color() const { return color_.endValue().value<QColor>(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EngineDisplay engine_;
    QVariantAnimation color_;
};
