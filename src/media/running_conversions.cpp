/*
 * Keeps a process-wide set of the conversions that exist, filled and emptied by their constructors
 * and destructors, and lets one call flag them and wait for them to go. One mutex guards the set.
 */
#include "media/running_conversions.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

namespace {

struct Registry {
    std::mutex lock;
    std::condition_variable ended;
    std::set<RunningConversion*> running;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

}  // namespace

RunningConversion::RunningConversion()
{
    const std::lock_guard lock(registry().lock);
    registry().running.insert(this);
}

RunningConversion::~RunningConversion()
{
    {
        const std::lock_guard lock(registry().lock);
        registry().running.erase(this);
    }
    registry().ended.notify_all();
}

void stopConversions(const std::chrono::milliseconds wait)
{
    // Destructors need this lock to leave the set, so the pointers stay valid while the loop uses
    // them.
    std::unique_lock lock(registry().lock);
    for (RunningConversion* conversion : registry().running)
        conversion->stopRequested_ = true;
    registry().ended.wait_for(lock, wait, [] {
        // A conversion registered during the wait has its flag unset and doesn't prolong it.
        return std::none_of(registry().running.begin(), registry().running.end(),
                            [](const RunningConversion* conversion) { return conversion->stopRequested().load(); });
    });
}
