#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the editor tells caption files from videos, and finds the partner of
// one next to it: the same base name with another extension.

// Extensions the editor reads as caption files, in any letter case; every
// other file it is given counts as the video.
bool isCaptionFile(const QString& path);

// Partners are looked for in these orders of preference.
const QStringList& videoExtensions();
const QStringList& captionExtensions();

// The first file in the same folder whose name is the path's base name
// (the name without its last extension, letter case as it is) followed by
// one of the extensions, in their order. Extensions match in any letter
// case, as on a file system that ignores case; for each, a name with the
// extension's own case wins over one with another. The folder is listed
// once. Nothing when there is none.
std::optional<QString> siblingWithExtensions(const QString& path, const QStringList& extensions);
