#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One frame record from the engine's standard input: the letter F, width,
// height and bytes per row as little-endian unsigned 32-bit numbers, the time
// as a little-endian IEEE 754 double, then the BGRA rows.
struct EngineFrame {
    static constexpr std::size_t headerSize = 21;
    static constexpr std::uint32_t maxWidth = 1280;
    static constexpr std::uint32_t maxHeight = 16384;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double time = 0;
    std::vector<std::uint8_t> pixels;  // width × 4 bytes a row, no padding

    // The input ended cleanly, between two frames.
    struct End {};
    // What is wrong with the input, as a message for standard error.
    struct Fault {
        std::string message;
    };
    using Read = std::variant<EngineFrame, End, Fault>;

    static Read read(std::FILE* input);
    // The header's fault, if any; `header` holds headerSize bytes.
    static std::optional<Fault> check(const std::uint8_t* header);
};
