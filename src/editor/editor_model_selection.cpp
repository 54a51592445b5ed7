#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

namespace {

// Starts closer than this count as the same time.
constexpr double sameStart = 0.002;

}  // namespace

void EditorModel::select(const std::optional<int> index, const bool seek)
{
    setNewAt(std::nullopt);
    const bool inside = index && *index >= 0 && std::size_t(*index) < lines_.size();
    setSelection(inside ? index : std::nullopt);
    if (seek && inside)
        playback_.seek(lines_[std::size_t(*index)].start);
}

void EditorModel::selectAt(const double time)
{
    const auto same = std::find_if(lines_.begin(), lines_.end(),
                                   [&](const Captions::Line& line) { return std::abs(line.start - time) < sameStart; });
    if (same != lines_.end()) {
        setSelection(int(same - lines_.begin()));
        return;
    }
    const auto after = std::find_if(lines_.rbegin(), lines_.rend(),
                                    [&](const Captions::Line& line) { return line.start <= time; });
    if (after != lines_.rend())
        setSelection(int(lines_.rend() - after) - 1);
    else
        setSelection(lines_.empty() ? std::nullopt : std::optional<int>(0));
}

void EditorModel::selectAdjacent(const int step)
{
    if (lines_.empty())
        return;
    const int last = int(lines_.size()) - 1;
    int index = 0;
    if (selection_) {
        index = std::clamp(*selection_ + step, 0, last);
    } else if (step > 0) {
        const auto next = std::find_if(lines_.begin(), lines_.end(),
                                       [&](const Captions::Line& line) { return line.start >= playback_.playhead(); });
        index = next != lines_.end() ? int(next - lines_.begin()) : last;
    }
    select(index, true);
}
