#pragma once

#include "captions/captions.h"
#include "captions/cue.h"

// The pieces of the caption document's file texts (Captions::plainText,
// srtText and assText). Pure functions of their arguments.

// One SubRip block of the cue at a 0-based index, ending in a line break.
// Long caption texts of word-timed documents are split unless perLine.
QString srtBlock(int index, const Captions::Cue& cue, bool perLine, const Captions& captions);
void appendSrtBlock(QString& text, int index, const Captions::Cue& cue, bool perLine, const Captions& captions);

// A text of 38 characters or more without a line break gets one, at the
// space nearest its middle (the earlier of two equally near).
QString splitLongLine(const QString& text);

// The header of a script with one style "Default" drawn from the caption
// style, for a video of that size; `customHeight` places custom-positioned
// captions (0 top, 1 bottom).
QString assHeader(const CaptionStyle& style, Captions::Position position, std::optional<double> customHeight,
                  const QString& title, double videoWidth, double videoHeight);

// "&HAABBGGRR&" of a hex colour RRGGBB (non-hex characters ignored, padded
// or cut to six digits) at a transparency of 0…1.
QString assColor(QStringView hex, double transparency);
