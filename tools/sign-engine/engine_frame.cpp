/*
 * Reads one binary frame at a time from a C stream and tells a clean end from broken input. read()
 * takes the fixed-size header, has check() validate it, and only then allocates and fills the
 * pixel buffer, so sizes from the input are within limits before they are used. After a fault the
 * stream may stand inside a record.
 */
#include "sign-engine/engine_frame.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

template <typename T>
T littleEndian(const std::uint8_t* bytes)
{
    // Built up by shifts, so the result doesn't depend on the machine's byte order.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= std::uint64_t(bytes[i]) << (8 * i);
    if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<double>(value);
    else
        return T(value);
}

}  // namespace

std::optional<EngineFrame::Fault> EngineFrame::check(const std::uint8_t* header)
{
    const auto fault = [](std::string message) { return Fault{std::move(message)}; };
    if (header[0] != 'F')
        return fault("a frame must begin with the letter F");
    const auto width = littleEndian<std::uint32_t>(header + 1);
    const auto height = littleEndian<std::uint32_t>(header + 5);
    const auto rowBytes = littleEndian<std::uint32_t>(header + 9);
    const double time = littleEndian<double>(header + 13);
    if (width < 2 || width > maxWidth)
        return fault("a frame's width must be 2 to 1280 pixels, not " + std::to_string(width));
    if (height < 2 || height > maxHeight)
        return fault("a frame's height must be 2 to 16384 pixels, not " + std::to_string(height));
    // The width is at most 1280 here, so width * 4 can't overflow.
    if (rowBytes != width * 4)
        return fault("a frame's rows must be 4 bytes a pixel, not " + std::to_string(rowBytes) + " bytes for "
                     + std::to_string(width) + " pixels");
    if (!std::isfinite(time))
        return fault("a frame's time must be a finite number");
    return std::nullopt;
}

EngineFrame::Read EngineFrame::read(std::FILE* input)
{
    std::uint8_t header[headerSize];
    const std::size_t got = std::fread(header, 1, headerSize, input);
    // Only an end before the first header byte is clean; a read error with no bytes falls through
    // to the fault below.
    if (got == 0 && std::feof(input))
        return End{};
    if (got != headerSize)
        return Fault{"the input ended inside a frame's header"};
    if (std::optional<Fault> fault = check(header))
        return *fault;

    EngineFrame frame;
    frame.width = littleEndian<std::uint32_t>(header + 1);
    frame.height = littleEndian<std::uint32_t>(header + 5);
    frame.time = littleEndian<double>(header + 13);
    // At most 1280 × 16384 × 4 = 83,886,080 bytes, after the limits in check().
    frame.pixels.resize(std::size_t(frame.width) * frame.height * 4);
    if (std::fread(frame.pixels.data(), 1, frame.pixels.size(), input) != frame.pixels.size())
        return Fault{"the input ended inside a frame's pixels"};
    return frame;
}
