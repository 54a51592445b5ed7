/*
 * Turns a BGRA frame into a movement record by reducing it to luma, summing per grid cell in one
 * pass, then deriving the frame totals from the cell means. The meter keeps the last frame's luma
 * and size, so frames must be measured in display order, with one meter per stream.
 */
#include "sign-engine/motion_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int cells = movement::gridSize;
constexpr double unitScale = 65535.0;

std::uint8_t luma(const std::uint8_t* bgra)
{
    // The weights add up to 256, so the shift divides exactly and white stays 255.
    return std::uint8_t((29 * bgra[0] + 150 * bgra[1] + 77 * bgra[2]) >> 8);
}

std::uint16_t saturated16(std::uint32_t value)
{
    return std::uint16_t(std::min<std::uint32_t>(value, 65535));
}

std::uint16_t unit(double fraction)
{
    return std::uint16_t(std::lround(std::clamp(fraction, 0.0, 1.0) * unitScale));
}

}  // namespace

movement::Record MotionMeter::measure(const EngineFrame& frame)
{
    const std::size_t pixelCount = std::size_t(frame.width) * frame.height;
    std::vector<std::uint8_t> lumaNow(pixelCount);
    for (std::size_t i = 0; i < pixelCount; ++i)
        lumaNow[i] = luma(frame.pixels.data() + 4 * i);
    // Without a previous frame of equal size, pixel indexes would not match; change then stays
    // zero.
    const bool comparable = frame.width == width_ && frame.height == height_ && !previousLuma_.empty();

    std::vector<std::uint64_t> change(cells * cells, 0);
    std::vector<std::uint64_t> count(cells * cells, 0);
    std::uint64_t brightness = 0;
    for (std::uint32_t y = 0; y < frame.height; ++y) {
        // Dividing before the second multiplication matters: at height 720, y = 100 gives grid row
        // 4, so cells start at 128.
        const std::size_t row = std::size_t(y) * cells / frame.height * cells;
        for (std::uint32_t x = 0; x < frame.width; ++x) {
            const std::size_t i = std::size_t(y) * frame.width + x;
            const std::size_t cell = row + std::size_t(x) * cells / frame.width;
            brightness += lumaNow[i];
            ++count[cell];
            if (comparable)
                change[cell] += std::uint64_t(std::abs(int(lumaNow[i]) - int(previousLuma_[i])));
        }
    }

    movement::Record record;
    record.sequence = sequence_++;
    record.width = saturated16(frame.width);
    record.height = saturated16(frame.height);
    record.brightness = unit(double(brightness) / double(pixelCount) / 255.0);
    double total = 0;
    double weightedX = 0;
    double weightedY = 0;
    int measuredCells = 0;
    for (int cell = 0; cell < cells * cells; ++cell) {
        if (count[cell] == 0)
            continue;  // a frame narrower or lower than the grid leaves cells empty
        ++measuredCells;
        // Whole-number division drops fractions, so a mean change below 1 counts as no motion,
        // also in the amount and centroid.
        const std::uint64_t motion = change[cell] / count[cell];
        record.grid[cell] = std::uint8_t(motion);
        total += double(motion);
        weightedX += double(motion) * ((cell % cells) + 0.5) / cells;
        weightedY += double(motion) * ((cell / cells) + 0.5) / cells;
    }
    record.amount = unit(total / measuredCells / 255.0);
    // Avoids dividing by zero; the record's default centroid stands.
    if (total > 0) {
        record.centroidX = unit(weightedX / total);
        record.centroidY = unit(weightedY / total);
    }

    width_ = frame.width;
    height_ = frame.height;
    // Stored even after a size change, so the next frame has something to compare with.
    previousLuma_ = std::move(lumaNow);
    return record;
}
