/*
 * Works out which words of a caption show together as a line, and when. For each caption span,
 * displayLinesOf cuts the word groups into screens, has screenLines balance each screen over
 * lines, and takes the line starts from their first words. spreadSimultaneousLines then pulls
 * apart starts that nearly coincide. Ends are filled in only after that, since each is the next
 * line's start, or the caption's end for the last line.
 */
#include "captions/caption_spans.h"

#include "platform/graphemes.h"

#include <cmath>

namespace {

constexpr int maxLineLength = 32;
constexpr double sameMomentWindow = 0.05;  // lines starting closer than this are spread out

using WordRange = Captions::WordRange;
using DisplayLine = Captions::DisplayLine;

struct Group {
    WordRange words;
    int length = 0;  // characters, words joined by single spaces
};

// Lines of one screen, as [first group, end group) ranges, for m lines at most.
std::vector<std::pair<int, int>> breakIntoLines(const std::vector<Group>& groups, int total, int m)
{
    std::vector<std::pair<int, int>> lines;
    int cumulative = 0;
    for (int g = 0; g < int(groups.size()); ++g) {
        const int length = groups[std::size_t(g)].length;
        const double share = (cumulative + length * 0.5) / total * m;
        const int target = std::min(m - 1, int(std::floor(share)));
        // A target further ahead still opens just one line, so there may be fewer than m lines but
        // never an empty one.
        if (target < int(lines.size()))
            lines.back().second = g + 1;
        else
            lines.push_back({g, g + 1});
        cumulative += length + 1;
    }
    return lines;
}

int lineLength(const std::vector<Group>& groups, std::pair<int, int> line)
{
    int length = line.second - line.first - 1;
    for (int g = line.first; g < line.second; ++g)
        length += groups[std::size_t(g)].length;
    return length;
}

bool hasOverlongLine(const std::vector<Group>& groups, const std::vector<std::pair<int, int>>& lines)
{
    for (const auto& line : lines) {
        // A line of one group cannot be broken further, so it may exceed the limit.
        if (line.second - line.first >= 2 && lineLength(groups, line) > maxLineLength)
            return true;
    }
    return false;
}

// Balances a screen's groups over as few lines as keep every line of several
// groups within the line length.
std::vector<WordRange> screenLines(const std::vector<Group>& groups)
{
    const int count = int(groups.size());
    int total = count - 1;
    for (const Group& group : groups)
        total += group.length;
    std::vector<std::pair<int, int>> lines;
    // A lone group without characters has total 0, which breakIntoLines would divide by.
    if (total <= 0) {
        lines = {{0, count}};
    } else {
        int m = std::max(1, (total + maxLineLength - 1) / maxLineLength);
        lines = breakIntoLines(groups, total, m);
        // Balancing can overfill a line even at the smallest possible count, so m grows; the
        // number of groups bounds the loop.
        while (hasOverlongLine(groups, lines) && m < count)
            lines = breakIntoLines(groups, total, ++m);
    }
    std::vector<WordRange> result;
    for (const auto& [first, end] : lines)
        result.push_back({groups[std::size_t(first)].words.from, groups[std::size_t(end) - 1].words.to});
    return result;
}

// Lines that would appear at the same moment are shown one after another
// instead, each for a share of the time proportional to its length.
void spreadSimultaneousLines(const Captions& captions, std::vector<DisplayLine>& lines, double captionEnd)
{
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::size_t first = i;
        const double firstStart = lines[first].start;
        std::size_t end = first + 1;
        // Measured from the run's first line, not the neighbour: starts 0, 0.04 and 0.08 put only
        // the first two in one run.
        while (end < lines.size() && lines[end].start - firstStart < sameMomentWindow)
            ++end;
        i = end;
        if (end - first < 2)
            continue;
        const double until = end < lines.size() ? lines[end].start : captionEnd;
        double totalLength = 0;
        for (std::size_t k = first; k < end; ++k)
            totalLength += captions.textLength(lines[k].words.from, lines[k].words.to);
        if (totalLength <= 0)
            continue;
        for (std::size_t k = first + 1; k < end; ++k) {
            const int before = captions.textLength(lines[k - 1].words.from, lines[k - 1].words.to);
            // With lines of length 10 and 30 from 10 s until 14 s, the second starts at 10 + 10 *
            // 4 / 40 = 11 s.
            lines[k].start = lines[k - 1].start + before * (until - firstStart) / totalLength;
        }
    }
}

}  // namespace

std::vector<DisplayLine> displayLinesOf(const Captions& captions, CaptionSpan span, double hold)
{
    const double captionEnd = spanEnd(captions, span, hold);

    std::vector<std::vector<Group>> screens(1);
    for (const WordRange range : captions.wordGroups(span.first, span.end)) {
        // The flag on the caption's first word opens no second screen, which would leave the first
        // one empty.
        if (captions.words[std::size_t(range.from)].beginsScreen() && !screens.back().empty())
            screens.emplace_back();
        screens.back().push_back({range, captions.textLength(range.from, range.to)});
    }

    std::vector<DisplayLine> lines;
    for (const std::vector<Group>& screen : screens) {
        for (const WordRange range : screenLines(screen)) {
            const double ownStart = captions.words[std::size_t(range.from)].t;
            // Taking the maximum keeps starts from running backwards when word times do.
            const double start = lines.empty() ? captions.words[std::size_t(span.first)].t
                                               : std::max(lines.back().start, ownStart);
            lines.push_back({start, 0, range});
        }
    }
    spreadSimultaneousLines(captions, lines, captionEnd);
    for (std::size_t k = 0; k < lines.size(); ++k)
        lines[k].end = k + 1 < lines.size() ? lines[k + 1].start : captionEnd;
    return lines;
}

std::vector<DisplayLine> Captions::displayLines(double hold) const
{
    std::vector<DisplayLine> lines;
    for (const CaptionSpan span : captionSpans(*this)) {
        const std::vector<DisplayLine> own = displayLinesOf(*this, span, hold);
        lines.insert(lines.end(), own.begin(), own.end());
    }
    return lines;
}
