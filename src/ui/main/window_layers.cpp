#include "ui/main/window_layers.h"

namespace {

// The account screens cover the window until the account can be used;
// nothing covers it while signed in or while the stored token is checked.
bool accountCovers(const AccountState::Kind kind)
{
    switch (kind) {
    case AccountState::Kind::signedIn:
    case AccountState::Kind::checking:
        return false;
    case AccountState::Kind::signedOut:
    case AccountState::Kind::needsTerms:
    case AccountState::Kind::blocked:
    case AccountState::Kind::unverified:
    case AccountState::Kind::pending:
        return true;
    }
    return false;
}

}  // namespace

WindowLayers windowLayers(const WindowState& state)
{
    return {
        .modeSwitch = state.mode != AppMode::home,
        .statusPill = state.mode != AppMode::edit,
        .engineGlow = state.mode == AppMode::transcribe,
        .dropHighlight = state.dropTargeted,
        .accountGate = state.welcomed && !state.showWelcome && accountCovers(state.account),
        .welcome = state.showWelcome,
        .updatePrompt = !state.showWelcome,
    };
}
