#pragma once

#include <mutex>
#include <utility>

// A value that two threads read and write, each access under its own lock and
// nothing else held meanwhile (a media time, the signer box).
template <typename T>
class Shared {
public:
    explicit Shared(T value = T()) : value_(std::move(value)) {}

    T value() const
    {
        const std::lock_guard lock(lock_);
        return value_;
    }

    void setValue(T value)
    {
        const std::lock_guard lock(lock_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex lock_;
    T value_;
};
