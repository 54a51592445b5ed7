#pragma once

#include "ui/transcribe/engine_look.h"

#include <QTimer>
#include <QWidget>

// The symbol of the engine's state in the state's colour. It keeps its
// repeating motion going for as long as the state lasts, and a new state's
// symbol grows in over the old one.
class EngineSymbol : public QWidget {
    Q_OBJECT

public:
    EngineSymbol(EngineDisplay engine, int size, QWidget* parent = nullptr);

    EngineDisplay engine() const { return engine_; }
    void setEngine(EngineDisplay engine);
    // The repeating motion is running.
    bool moving() const { return ticks_.isActive(); }

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void refreshMotion();

    EngineDisplay engine_;
    EngineLook look_;
    int size_;
    QTimer ticks_;
    // Milliseconds into the motion, and into the replacement of the symbol.
    int elapsed_ = 0;
    int sinceReplaced_ = 0;
};
