/*
 * Finds the line by binary search on start times; of several that start together, the last is
 * taken.
 */
#include "captions/line_at_playhead.h"

#include <algorithm>

std::optional<int> lineAtPlayhead(const std::vector<Captions::Line>& lines, double playhead)
{
    const auto after = std::upper_bound(lines.begin(), lines.end(), playhead,
                                        [](double time, const Captions::Line& line) { return time < line.start; });
    // Every line starts after the playhead, so there is none to step back to.
    if (after == lines.begin())
        return std::nullopt;
    const auto candidate = after - 1;
    if (!(candidate->end > playhead))
        return std::nullopt;
    return int(candidate - lines.begin());
}
