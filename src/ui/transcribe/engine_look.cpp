/*
 * Turns an engine state into one fixed set of colour, texts, symbol, motion and active flag, so
 * that views asking here agree on how a state looks.
 */
#include "ui/transcribe/engine_look.h"

#include "ui/kit/theme.h"

EngineLook engineLook(const EngineDisplay engine)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a state is added.
    switch (engine) {
    case EngineDisplay::off:
        return {Theme::gray, QStringLiteral("Not ready"), QStringLiteral("Sign in to transcribe"),
                QStringLiteral("power"), SymbolEffect::none, false};
    case EngineDisplay::warming:
        return {Theme::orange, QStringLiteral("Getting ready"), QStringLiteral("A few seconds…"),
                QStringLiteral("hourglass"), SymbolEffect::variableColor, false};
    case EngineDisplay::ready:
        return {Theme::green, QStringLiteral("Ready to transcribe"), QStringLiteral("Everything is working"),
                QStringLiteral("checkmark.circle.fill"), SymbolEffect::none, false};
    case EngineDisplay::transcribing:
        return {Theme::green, QStringLiteral("Transcribing"), QStringLiteral("Watching the signer"),
                QStringLiteral("eye.fill"), SymbolEffect::breathe, true};
    // Paused and reconnecting stay active because the run is still under way, though only
    // reconnecting moves its symbol.
    case EngineDisplay::paused:
        return {Theme::yellow, QStringLiteral("Paused"), QStringLiteral("The video is paused"),
                QStringLiteral("pause.fill"), SymbolEffect::none, true};
    case EngineDisplay::reconnecting:
        return {Theme::purple, QStringLiteral("Reconnecting…"), QStringLiteral("The video keeps playing"),
                QStringLiteral("arrow.clockwise"), SymbolEffect::rotate, true};
    case EngineDisplay::offline:
        return {Theme::orange, QStringLiteral("No connection"), QStringLiteral("Trying again…"),
                QStringLiteral("wifi.exclamationmark"), SymbolEffect::none, false};
    }
    // Reached only by a value that matches no case: an invalid colour, empty texts, no motion and
    // not active.
    return {};
}
