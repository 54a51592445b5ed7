#pragma once

#include "captions/captions.h"

#include <optional>
#include <vector>

// The line the playhead is in, of lines sorted by start: the last one that
// starts at or before the playhead, when it ends after it. Between two
// captions and at a caption's very end there is none.
std::optional<int> lineAtPlayhead(const std::vector<Captions::Line>& lines, double playhead);
