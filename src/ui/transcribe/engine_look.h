#pragma once

#include "transcribe/engine_display.h"

#include <QColor>
#include <QString>

// The repeating motion of a state's symbol.
enum class SymbolEffect { none, variableColor, breathe, rotate };

// How every view shows a state of the engine and its connection: one colour
// (also the video stage's border), the pill's title and detail, the symbol
// and its motion, and whether a run is under way so the views light up.
struct EngineLook {
    QColor color;
    QString title;
    QString detail;
    QString symbol;
    SymbolEffect effect = SymbolEffect::none;
    bool active = false;
};

EngineLook engineLook(EngineDisplay engine);
