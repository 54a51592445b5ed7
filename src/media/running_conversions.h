#pragma once

#include <atomic>
#include <chrono>

// The playable-copy conversions under way in this process, so that quitting
// can end them in order: each stops its converter and removes its work file
// before the program goes. (A program that ends without quitting, by a crash
// or a kill, takes its converters with it; their work files are removed by
// the next conversion.)

// One conversion, from the moment it starts making its work file until that
// file is either the copy or gone. Lives on the thread that converts.
class RunningConversion {
public:
    RunningConversion();
    ~RunningConversion();

    RunningConversion(const RunningConversion&) = delete;
    RunningConversion& operator=(const RunningConversion&) = delete;

    // Set when the program quits: the conversion ends at once and makes no copy.
    const std::atomic_bool& stopRequested() const { return stopRequested_; }

private:
    friend void stopConversions(std::chrono::milliseconds wait);
    std::atomic_bool stopRequested_ = false;
};

// Asks every conversion under way to stop and waits, up to `wait`, until
// each has cleaned up. Conversions that start later are not affected.
void stopConversions(std::chrono::milliseconds wait = std::chrono::seconds(2));
