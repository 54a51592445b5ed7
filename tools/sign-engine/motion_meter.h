#pragma once

#include "sign-engine/engine_frame.h"
#include "sign-engine/movement_record.h"

#include <cstdint>
#include <vector>

// Measures each frame against the one before: how much the picture's
// brightness changed in each cell of a coarse grid, the amount and centroid
// of that motion, and the frame's mean brightness.
class MotionMeter {
public:
    movement::Record measure(const EngineFrame& frame);

private:
    std::uint32_t sequence_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> previousLuma_;
};
