#pragma once

#include <QSize>

#include <atomic>
#include <cstdint>

// The size in device pixels at which the screen paints the pictures of a
// play, told by the screen whenever it changes and read by the thread that
// converts the pictures, so that each is scaled once, to the size it is
// shown at. Empty until the screen has told it.
class ShownSize {
public:
    void set(const QSize size)
    {
        const bool valid = size.width() > 0 && size.height() > 0;
        packed_.store(valid ? uint64_t(uint32_t(size.width())) << 32 | uint32_t(size.height()) : 0,
                      std::memory_order_relaxed);
    }

    QSize get() const
    {
        const uint64_t packed = packed_.load(std::memory_order_relaxed);
        return {int(packed >> 32), int(uint32_t(packed))};
    }

private:
    std::atomic<uint64_t> packed_{0};
};
