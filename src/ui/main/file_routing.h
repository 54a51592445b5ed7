#pragma once

#include "transcribe/app_mode.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Where files handed to the program go: the caption editor takes them all
// when a caption file (.srt, .ass, .ssa in any case) is among them, else
// the first one is the video to transcribe.
enum class FileRoute {
    nothing,     // no files
    editor,      // all of them to the caption editor
    transcribe,  // the first one, as the video to transcribe
    refused,     // a video while a run is under way
};

bool hasCaptionFile(const QStringList& paths);

// Files opened from the system, handed over by a second copy, or dropped on
// the start screen's transcription card.
FileRoute routeOpened(const QStringList& paths);

// Files dropped anywhere on the window; `runUnderWay` while a transcription
// runs, is paused or finishes.
FileRoute routeDrop(const QStringList& paths, AppMode mode, bool runUnderWay);

// The local files among dropped URLs, in order; other URLs are left out.
QStringList localPaths(const QList<QUrl>& urls);
