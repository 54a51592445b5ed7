#pragma once

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "editor/video_export_ports.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

struct VideoExportTiming {
    // How often the watchdog looks at the export.
    std::chrono::milliseconds watchPeriod{10'000};
    // An export whose whole percent hasn't moved for this long is stopped.
    std::chrono::milliseconds stallLimit{120'000};
};

// One save of a video with captions: the export on a worker thread while
// the machine is kept awake, its progress in whole percents, a watchdog
// that stops an export that no longer moves, and, once it is written, the
// file shown in the file manager. Every entry of the editor log from the
// start to the end of the save comes from here. Main thread only.
class VideoExportRun final : public QObject {
    Q_OBJECT

public:
    struct Job {
        QString source;  // the video decoded: the opened file or its playable copy
        Captions captions;
        CaptionStyle style;
        QString output;
    };

    struct Events {
        // The fraction done, each time its whole percent changes.
        std::function<void(double fraction)> progressed;
        std::function<void(const QString& entry)> log;
        // Last, once: nothing when the file was saved, else the failure's
        // sentence. The run may be deleted later, not inside this call.
        std::function<void(const std::optional<QString>& failure)> finished;
    };

    // Starts at once.
    VideoExportRun(Job job, VideoExportPorts& ports, Events events, const VideoExportTiming& timing = {});
    // A running export is stopped and waited for, which takes about a frame.
    ~VideoExportRun() override;

    // The editor log's first entry of a save.
    static QString startEntry(const QString& outputName, const CaptionStyle& style);
    // What the editor shows when a save fails for the reason described.
    static QString failureSentence(const QString& description);

private:
    void progressed(double fraction);
    void watch();
    void scheduleWatch();
    void finish(const std::optional<QString>& error);
    int shownPercent() const;

    Job job_;
    VideoExportPorts& ports_;
    Events events_;
    VideoExportTiming timing_;
    std::unique_ptr<ModelSystem::AwakeHold> awake_;
    int lastPercent_ = -1;
    VideoExportPorts::Clock::time_point lastProgress_;
    bool finished_ = false;
    std::jthread worker_;
};
