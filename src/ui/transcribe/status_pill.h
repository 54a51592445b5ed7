#pragma once

#include "transcribe/engine_display.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class EngineSymbol;
class QLabel;

// The capsule at the right of the window's header that tells the state of
// sign recognition and of its connection: the state's symbol, title and
// detail, tinted with its colour while a run is under way.
class StatusPill : public QWidget {
    Q_OBJECT

public:
    explicit StatusPill(EngineDisplay engine, QWidget* parent = nullptr);

    void setEngine(EngineDisplay engine);
    EngineSymbol* symbol() const { return symbol_; }
    QLabel* title() const { return title_; }
    QLabel* detail() const { return detail_; }
    // The tint the pill is fading to.
    QColor tint() const { return tint_.endValue().value<QColor>(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EngineSymbol* symbol_;
    QLabel* title_;
    QLabel* detail_;
    QVariantAnimation tint_;
};
