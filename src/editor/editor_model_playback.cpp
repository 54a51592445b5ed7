/*
 * Stops playback, then places the playhead between 0 and the end of the video.
 */
#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

void EditorModel::seek(const double time)
{
    stop();
    // std::max would pass a NaN through, so it becomes 0 first.
    const double from = std::isnan(time) ? 0 : std::max(time, 0.0);
    setPlayhead(std::min(from, std::max(duration_, 0.0)));
}
