#pragma once

#include "captions/caption_file.h"

#include <QString>

// What reading a caption file left out, in words, as the opening notice and
// the question before a save over the file name it: "26 comment lines and
// the styling tags of 19 captions".
QString lossesText(const CaptionFile::ScriptLosses& losses);
