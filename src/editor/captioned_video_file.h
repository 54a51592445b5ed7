#pragma once

#include <QString>

#include <optional>

class AppDialogs;

// The name offered for the captioned copy of a video: "Talk.mov" gives
// "Talk captioned.mp4".
QString captionedVideoName(const QString& videoPath);

// Asks where to save the captioned copy of the opened video `sourcePath`,
// offering its folder; nothing when the user cancels. The copy may replace
// neither the opened video nor the file played in its place (`playedPath`),
// links included: both are read while the copy is written. Throws
// CaptionExporter::Failure when it would.
std::optional<QString> chooseCaptionedVideoFile(AppDialogs& dialogs, const QString& sourcePath,
                                                const QString& playedPath);
