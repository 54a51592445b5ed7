/*
 * Each call opens the file afresh; frames() lets a VideoFailure from opening reach its caller,
 * while the other three answer it with an empty result.
 */
#pragma once

#include "editor/editor_video.h"

// The editor's reads of videos through FFmpeg.
class FFmpegEditorVideo final : public EditorVideo {
public:
    std::unique_ptr<FrameSource> frames(const QString& path, int largestWidth) const override;
    std::optional<double> keyframeBefore(const QString& path, double time) const override;
    std::optional<double> keyframeAfter(const QString& path, double time) const override;
    std::unique_ptr<ThumbnailMaker> thumbnails(const QString& path, QSize largest, double tolerance) const override;
};
