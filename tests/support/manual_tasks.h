#pragma once

#include "transcribe/model_ports.h"

#include <chrono>
#include <deque>
#include <functional>
#include <utility>

// Slow steps wait until the test runs them, in any order it likes.
struct ManualTasks final : ModelTasks {
    std::deque<std::function<Continuation()>> work;
    std::deque<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;

    void offMain(std::function<Continuation()> w) override { work.push_back(std::move(w)); }
    void after(const std::chrono::milliseconds delay, std::function<void()> task) override
    {
        timers.emplace_back(delay, std::move(task));
    }
    // Runs the slow step at `index` and then its continuation.
    void runWork(const std::size_t index = 0)
    {
        const auto w = std::move(work.at(index));
        work.erase(work.begin() + std::ptrdiff_t(index));
        w()();
    }
    // Fires the timers queued so far, in order.
    void fireTimers()
    {
        auto due = std::move(timers);
        timers.clear();
        for (auto& [delay, task] : due)
            task();
    }
    // Runs everything, including what the steps queue, until nothing is left.
    void settle()
    {
        while (!work.empty() || !timers.empty()) {
            while (!work.empty())
                runWork();
            fireTimers();
        }
    }
};
