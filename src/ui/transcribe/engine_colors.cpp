/*
 * Maps an engine state to a theme colour and to an active flag; the two lists are separate, so a
 * new state needs a look at both.
 */
#include "ui/transcribe/engine_colors.h"

#include "ui/kit/theme.h"

QColor engineColor(EngineDisplay engine)
{
    switch (engine) {
    case EngineDisplay::off:
        return Theme::gray;
    case EngineDisplay::warming:
    case EngineDisplay::offline:
        return Theme::orange;
    case EngineDisplay::ready:
    case EngineDisplay::transcribing:
        return Theme::green;
    case EngineDisplay::paused:
        return Theme::yellow;
    case EngineDisplay::reconnecting:
        // Leaves for the purple below, which also covers values without a case.
        break;
    }
    return Theme::purple;
}

bool engineActive(EngineDisplay engine)
{
    return engine == EngineDisplay::transcribing || engine == EngineDisplay::paused ||
           engine == EngineDisplay::reconnecting;
}
