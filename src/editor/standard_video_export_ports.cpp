/*
 * Passes each port call straight on to the service that does the work and keeps no state of its
 * own between calls.
 */
#include "editor/standard_video_export_ports.h"

#include "platform/file_manager.h"
#include "transcribe/standard_model_ports.h"

#include <QCoreApplication>
#include <QTimer>

void StandardVideoExportPorts::exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style,
                                           const QString& output, const CaptionExporter::Progress& progress,
                                           std::stop_token stop)
{
    CaptionExporter::exportVideo(source, captions, style, output, progress, std::move(stop));
}

std::unique_ptr<ModelSystem::AwakeHold> StandardVideoExportPorts::keepAwake(const QString& reason)
{
    return std::make_unique<InhibitorHold>(reason);
}

void StandardVideoExportPorts::showInFileManager(const QString& path)
{
    ::showInFileManager(path);
}

VideoExportPorts::Clock::time_point StandardVideoExportPorts::now() const
{
    return Clock::now();
}

void StandardVideoExportPorts::after(const std::chrono::milliseconds delay, std::function<void()> task)
{
    // The application object as context makes the task run on that object's thread, whichever
    // thread's event loop that is, and drops it when the application object is destroyed first.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
}
