#pragma once

#include "media/av_handles.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

// Hands composed frames from the thread that makes them to the thread that
// encodes them, holding only a few at a time so that a fast producer waits
// for a slow consumer. Either side may end it: the producer when it has no
// more frames or failed, the consumer when it stops taking frames.
class FrameChannel {
public:
    explicit FrameChannel(std::size_t capacity) : capacity_(capacity) {}

    // Waits for room; false once the consumer has stopped.
    bool push(FrameHandle frame)
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return stopped_ || frames_.size() < capacity_; });
        if (stopped_)
            return false;
        frames_.push_back(std::move(frame));
        changed_.notify_all();
        return true;
    }

    // No more frames; `failure` is what ended them early, if anything.
    void close(std::exception_ptr failure = nullptr)
    {
        const std::lock_guard lock(lock_);
        closed_ = true;
        failure_ = failure;
        changed_.notify_all();
    }

    // The next frame; nothing once the producer has closed the channel and
    // every frame is taken. Rethrows the producer's failure.
    std::optional<FrameHandle> pop()
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return closed_ || !frames_.empty(); });
        if (frames_.empty()) {
            if (failure_)
                std::rethrow_exception(failure_);
            return std::nullopt;
        }
        FrameHandle frame = std::move(frames_.front());
        frames_.pop_front();
        changed_.notify_all();
        return frame;
    }

    // The consumer takes no more frames; a waiting producer returns.
    void stop()
    {
        const std::lock_guard lock(lock_);
        stopped_ = true;
        frames_.clear();
        changed_.notify_all();
    }

private:
    const std::size_t capacity_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<FrameHandle> frames_;
    bool closed_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
};
