/*
 * Keeps one selected caption index in step with the lines. select is the path for a chosen index:
 * it ends a pending new caption and may move the playhead, and selectAdjacent goes through it.
 * selectAt finds an index by time and clampSelection pulls one back into range; neither of them
 * seeks.
 */
#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

namespace {

// Starts closer than this count as the same time.
constexpr double sameStart = 0.002;

}  // namespace

// An index outside the lines clears the selection and doesn't seek.
void EditorModel::select(const std::optional<int> index, const bool seek)
{
    setNewAt(std::nullopt);
    const bool inside = index && *index >= 0 && std::size_t(*index) < document_.lines().size();
    setSelection(inside ? index : std::nullopt);
    if (seek && inside)
        playback_.seek(document_.lines()[std::size_t(*index)].start);
}

void EditorModel::selectAt(const double time)
{
    const auto same = std::find_if(document_.lines().begin(), document_.lines().end(),
                                   [&](const Captions::Line& line) { return std::abs(line.start - time) < sameStart; });
    if (same != document_.lines().end()) {
        setSelection(int(same - document_.lines().begin()));
        return;
    }
    // Searched from the back for the last line starting at or before the time: with starts 1, 4
    // and 8, time 6 gives index 1. A time before the first start gives index 0.
    const auto after = std::find_if(document_.lines().rbegin(), document_.lines().rend(),
                                    [&](const Captions::Line& line) { return line.start <= time; });
    if (after != document_.lines().rend())
        setSelection(int(document_.lines().rend() - after) - 1);
    else
        setSelection(document_.lines().empty() ? std::nullopt : std::optional<int>(0));
}

void EditorModel::selectAdjacent(const int step)
{
    if (document_.lines().empty())
        return;
    const int last = int(document_.lines().size()) - 1;
    int index = 0;
    if (selection_) {
        index = std::clamp(*selection_ + step, 0, last);
    } else if (step > 0) {
        // With nothing selected, stepping forward takes the first line starting at or after the
        // playhead, or else the last line; stepping back takes index 0.
        const auto next = std::find_if(document_.lines().begin(), document_.lines().end(),
                                       [&](const Captions::Line& line) { return line.start >= playback_.playhead(); });
        index = next != document_.lines().end() ? int(next - document_.lines().begin()) : last;
    }
    select(index, true);
}

void EditorModel::clampSelection()
{
    const std::vector<Captions::Line>& lines = document_.lines();
    // A negative index turns into a huge std::size_t, so it too counts as out of range.
    if (!selection_ || std::size_t(*selection_) < lines.size())
        return;
    setSelection(lines.empty() ? std::nullopt : std::optional<int>(int(lines.size()) - 1));
}
