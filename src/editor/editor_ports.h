#pragma once

#include "editor/editor_dialogs.h"
#include "editor/editor_video.h"
#include "editor/video_export_ports.h"
#include "media/playback_clock.h"
#include "transcribe/model_ports.h"

#include <memory>

class SpellChecker;

// What the caption editor needs of the world outside it;
// standardEditorPorts() gives the real ones, tests give fakes.
struct EditorPorts {
    std::unique_ptr<EditorDialogs> dialogs;
    // Probes and converts the videos opened, and gives still pictures;
    // shared with the reads still under way.
    std::shared_ptr<VideoMedia> media;
    // Frames of plays, key frames and timeline thumbnails.
    std::shared_ptr<EditorVideo> video;
    std::unique_ptr<ModelTasks> tasks;
    // Paces the plays and spaces the pictures they hand to the screen.
    std::shared_ptr<PlaybackClock> clock;
    // Saving a video with captions.
    std::unique_ptr<VideoExportPorts> exporting;
    // None: the shared spell checker.
    SpellChecker* spelling = nullptr;
};
