#pragma once

// The movement record of the stand-in sign engine: 1,040 bytes that the
// application passes from the engine to the recognition service unchanged.
// The engine writes it and the stand-in service reads it; this header is the
// one description of its layout. Standard library only.
//
// All numbers little-endian.
//
// | offset | size | content                                                        |
// |--------|------|----------------------------------------------------------------|
// | 0      | 4    | sequence number, unsigned: 0 for the engine's first frame      |
// | 4      | 2    | frame width in pixels, unsigned (65535 at most)                |
// | 6      | 2    | frame height in pixels, unsigned (65535 at most)               |
// | 8      | 2    | motion amount: mean of the grid cells, 0…65535 for 0…255       |
// | 10     | 2    | motion centroid across, 0 (left edge) … 65535 (right edge)     |
// | 12     | 2    | motion centroid down, 0 (top edge) … 65535 (bottom edge)       |
// | 14     | 2    | mean brightness (luma), 0…65535 for 0…255                      |
// | 16     | 1024 | motion grid, 32 × 32 cells, row by row from the top left: the  |
// |        |      | mean change of luma in the cell since the previous frame, 0…255 |
//
// The centroid weighs each cell's centre by its motion; it is the middle of
// the frame (32768, 32768) when nothing moved. The first frame, and a frame
// whose size differs from the one before, have no motion.

#include <array>
#include <cstddef>
#include <cstdint>

namespace movement {

constexpr std::size_t recordSize = 1040;
constexpr int gridSize = 32;
constexpr std::size_t gridOffset = 16;

// A cell whose luma changed this much on average counts as moving; a frame
// with at least `movingCellsForMotion` of them is a moving frame ("f" bit 0).
constexpr int movingCellLevel = 4;
constexpr int movingCellsForMotion = 2;

using Bytes = std::array<std::uint8_t, recordSize>;

struct Record {
    std::uint32_t sequence = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t amount = 0;
    std::uint16_t centroidX = 32768;
    std::uint16_t centroidY = 32768;
    std::uint16_t brightness = 0;
    std::array<std::uint8_t, gridSize * gridSize> grid{};

    // Cells at or above movingCellLevel.
    int movingCells() const
    {
        int count = 0;
        for (const std::uint8_t cell : grid)
            count += cell >= movingCellLevel;
        return count;
    }
    bool moving() const { return movingCells() >= movingCellsForMotion; }
};

namespace detail {

template <typename T>
void put(Bytes& bytes, std::size_t offset, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

template <typename T>
T get(const std::uint8_t* bytes, std::size_t offset)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = T(value | T(bytes[offset + i]) << (8 * i));
    return value;
}

}  // namespace detail

inline Bytes encode(const Record& record)
{
    Bytes bytes{};
    detail::put(bytes, 0, record.sequence);
    detail::put(bytes, 4, record.width);
    detail::put(bytes, 6, record.height);
    detail::put(bytes, 8, record.amount);
    detail::put(bytes, 10, record.centroidX);
    detail::put(bytes, 12, record.centroidY);
    detail::put(bytes, 14, record.brightness);
    for (std::size_t i = 0; i < record.grid.size(); ++i)
        bytes[gridOffset + i] = record.grid[i];
    return bytes;
}

// `bytes` must hold recordSize bytes.
inline Record decode(const std::uint8_t* bytes)
{
    Record record;
    record.sequence = detail::get<std::uint32_t>(bytes, 0);
    record.width = detail::get<std::uint16_t>(bytes, 4);
    record.height = detail::get<std::uint16_t>(bytes, 6);
    record.amount = detail::get<std::uint16_t>(bytes, 8);
    record.centroidX = detail::get<std::uint16_t>(bytes, 10);
    record.centroidY = detail::get<std::uint16_t>(bytes, 12);
    record.brightness = detail::get<std::uint16_t>(bytes, 14);
    for (std::size_t i = 0; i < record.grid.size(); ++i)
        record.grid[i] = bytes[gridOffset + i];
    return record;
}

}  // namespace movement
