#pragma once

#include "platform/shared.h"

#include <optional>

// The media time in seconds of the frame last handed to the transcription,
// none before a run's first frame.
using MediaClock = Shared<std::optional<double>>;
