#pragma once

#include "service/account_state.h"
#include "transcribe/app_mode.h"

// What the main window shows besides the screen of its mode: the header's
// mode switch and status pill, and the layers over the content, bottom to
// top (engine glow, drop highlight, account gate, welcome card, update
// prompt).
struct WindowLayers {
    bool modeSwitch = false;
    bool statusPill = false;
    bool engineGlow = false;
    bool dropHighlight = false;
    bool accountGate = false;
    bool welcome = false;
    bool updatePrompt = false;

    bool operator==(const WindowLayers&) const = default;
};

struct WindowState {
    AppMode mode = AppMode::home;
    bool dropTargeted = false;
    bool welcomed = false;     // the welcome card was closed once
    bool showWelcome = false;  // the welcome card shows
    AccountState::Kind account = AccountState::Kind::checking;
};

WindowLayers windowLayers(const WindowState& state);
