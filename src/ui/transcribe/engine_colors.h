#pragma once

#include "transcribe/engine_display.h"

#include <QColor>

// The colour each engine state is shown in, and whether the state lights the
// views up (a run is under way).
QColor engineColor(EngineDisplay engine);
bool engineActive(EngineDisplay engine);
