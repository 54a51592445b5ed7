#pragma once

#include "captions/captions.h"

#include <optional>

// Both changes made to `base`, one giving `ours` and the other `theirs`, when
// they touch different words; nothing when they touch the same ones. The
// settings of the whole document are those of `theirs` unless only `ours`
// changed them.
std::optional<Captions> mergedChanges(const Captions& base, const Captions& ours, const Captions& theirs);
