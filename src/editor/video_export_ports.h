#pragma once

#include "media/caption_exporter.h"
#include "transcribe/model_ports.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

struct CaptionStyle;
struct Captions;

// What saving a video with captions needs of the world outside the editor
// model, behind one interface so that tests can script an export and its
// clock (standard_video_export_ports.h has the real ones).
class VideoExportPorts {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~VideoExportPorts() = default;
    // Writes the captioned copy as CaptionExporter::exportVideo does: blocks
    // its thread (a worker's), reports the fraction done on the main thread,
    // leaves nothing behind when it fails and throws CaptionExporter::Failure.
    virtual void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style,
                             const QString& output, const CaptionExporter::Progress& progress,
                             std::stop_token stop) = 0;
    virtual std::unique_ptr<ModelSystem::AwakeHold> keepAwake(const QString& reason) = 0;
    // Shows the file selected in the file manager; never opens it.
    virtual void showInFileManager(const QString& path) = 0;
    virtual Clock::time_point now() const = 0;
    // Runs the task on the main thread once the delay has passed.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};
