#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How the stand-in engine misbehaves, for tests: KELVO_ENGINE_MODE holds
// comma-separated words.
//
//   unsandboxed      the ready line says "sandboxed": false
//   noready          no ready line at all
//   ready-delay:MS   the ready line comes MS milliseconds late
//   exit-after:N     ends with status 3 after answering N frames
//   hang-after:N     stops reading its input after answering N frames, and never ends
//   slow:MS          takes MS milliseconds over each frame
//   bad-lines        prints malformed lines before each frame line
struct EngineMode {
    bool sandboxed = true;
    bool ready = true;
    std::uint32_t readyDelayMs = 0;
    std::optional<std::uint64_t> exitAfter;
    std::optional<std::uint64_t> hangAfter;
    std::uint32_t slowMs = 0;
    bool badLines = false;

    // Nothing when a word is not one of the above.
    static std::optional<EngineMode> parse(std::string_view text);
};
