#pragma once

#include <QSizeF>
#include <QString>

// The opened video. Paths are local files.
struct VideoItem {
    QString url;      // the file the user opened
    QString playURL;  // the file decoded: the same file or its playable copy
    double duration = 0;  // seconds, of the file at playURL
    QSizeF size;          // upright picture size in pixels, of the file at playURL

    friend bool operator==(const VideoItem&, const VideoItem&) = default;
};
