#pragma once

#include "editor/video_export_ports.h"

// FFmpeg's export, D-Bus for staying awake and the file manager, the steady
// clock and the application's timers.
class StandardVideoExportPorts final : public VideoExportPorts {
public:
    void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style, const QString& output,
                     const CaptionExporter::Progress& progress, std::stop_token stop) override;
    std::unique_ptr<ModelSystem::AwakeHold> keepAwake(const QString& reason) override;
    void showInFileManager(const QString& path) override;
    Clock::time_point now() const override;
    void after(std::chrono::milliseconds delay, std::function<void()> task) override;
};
