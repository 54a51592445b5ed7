/*
 * Turns a comma-separated text into an EngineMode, starting from the defaults. parse() cuts out
 * one word at a time and apply() sets the field it names, so a repeated word overrides the earlier
 * one; a single unknown word or bad number rejects the whole text.
 */
#include "sign-engine/engine_mode.h"

#include <charconv>

namespace {

// The whole text has to be a number in range: for the unsigned types used here "", "20ms", "-1"
// and, at 32 bits, "4294967296" give nothing.
template <typename Number>
std::optional<Number> number(std::string_view text)
{
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

bool apply(EngineMode& mode, std::string_view word)
{
    const std::size_t colon = word.find(':');
    const std::string_view name = word.substr(0, colon);
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
    // Words with and without a value don't mix: "slow" and "noready:1" are both refused.
    if (colon == std::string_view::npos) {
        if (name == "unsandboxed")
            mode.sandboxed = false;
        else if (name == "noready")
            mode.ready = false;
        else if (name == "bad-lines")
            mode.badLines = true;
        else
            return false;
        return true;
    }
    if (name == "ready-delay" || name == "slow") {
        const std::optional<std::uint32_t> ms = number<std::uint32_t>(value);
        if (!ms)
            return false;
        (name == "slow" ? mode.slowMs : mode.readyDelayMs) = *ms;
        return true;
    }
    if (name == "exit-after" || name == "hang-after") {
        const std::optional<std::uint64_t> frames = number<std::uint64_t>(value);
        if (!frames)
            return false;
        (name == "exit-after" ? mode.exitAfter : mode.hangAfter) = *frames;
        return true;
    }
    return false;
}

}  // namespace

std::optional<EngineMode> EngineMode::parse(std::string_view text)
{
    EngineMode mode;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        // Empty words are skipped, so "noready,,slow:5" and a trailing comma are accepted, and an
        // empty text gives the defaults.
        if (!word.empty() && !apply(mode, word))
            return std::nullopt;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return mode;
}
