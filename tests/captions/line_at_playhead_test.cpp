/*
 * Checks which line is picked for a playhead time, among lines that meet, overlap or leave gaps.
 */
#include "captions/line_at_playhead.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(LineAtPlayhead, TheLastStartedLineThatHasNotEnded)
{
    std::vector<Captions::Line> lines;
    for (const auto& [start, end] : {std::pair{1.0, 3.0}, {3.0, 5.0}, {4.0, 8.0}, {10.0, 12.0}}) {
        Captions::Line line;
        line.number = int(lines.size());
        line.start = start;
        line.end = end;
        lines.push_back(line);
    }
    const std::pair<double, std::optional<int>> cases[] = {
        {0.5, std::nullopt}, {1, 0}, {2.9, 0}, {3, 1}, {4.5, 2}, {8, std::nullopt}, {9, std::nullopt},
        {10, 3}, {12, std::nullopt}, {99, std::nullopt},
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(lineAtPlayhead(lines, time), expected) << time;
    EXPECT_EQ(lineAtPlayhead({}, 1), std::nullopt);
}

}  // namespace
