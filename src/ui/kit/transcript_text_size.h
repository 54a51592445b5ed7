#pragma once

#include <QString>

// The point size of the transcript's sentences: the settings window writes
// it and the transcript panel follows it.
inline const QString transcriptTextSizeKey = QStringLiteral("transcriptTextSize");
constexpr double defaultTranscriptTextSize = 17;
