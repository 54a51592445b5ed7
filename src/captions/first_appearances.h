#pragma once

#include "captions/transcript_history.h"
#include "captions/transcript_recorder.h"

#include <optional>
#include <vector>

// For each text, the time of the first snapshot whose normalized text holds
// it at or after 40 characters before the text's offset in the final text;
// nothing when no snapshot does. Snapshots shorter than the text, or not
// longer than that position, are passed over.
std::vector<std::optional<double>> firstAppearances(const TranscriptHistory& history,
                                                    const std::vector<TranscriptRecorder::Chunk>& texts);
