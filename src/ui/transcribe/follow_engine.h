#pragma once

#include "transcribe/engine_display.h"

#include <functional>

class AppModel;
class QObject;

// Calls `show` with the engine's state each time a change of the model may
// have changed it, while `context` lives.
void followEngine(AppModel& model, QObject* context, std::function<void(EngineDisplay)> show);
