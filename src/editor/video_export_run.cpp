/*
 * Carries one export across two threads. The constructor takes the awake hold and starts the
 * worker, whose result is queued back to the run's own thread and ends in finish. The watchdog
 * re-arms itself after each look and only asks the worker to stop; the outcome is still reported
 * by finish once the export has returned.
 */
#include "editor/video_export_run.h"

#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace {

const QString awakeReason = QStringLiteral("Saving a video with captions");
// The editor log notes every tenth whole percent.
constexpr int logStep = 10;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

}  // namespace

VideoExportRun::VideoExportRun(Job job, VideoExportPorts& ports, Events events, const VideoExportTiming& timing)
    : job_(std::move(job))
    , ports_(ports)
    , events_(std::move(events))
    , timing_(timing)
{
    events_.log(startEntry(fileName(job_.output), job_.style));
    awake_ = ports_.keepAwake(awakeReason);
    // Counting from the start lets the watchdog also stop an export that never reports any
    // progress.
    lastProgress_ = ports_.now();

    // Progress comes on the main thread and may come after the run is gone.
    const QPointer<VideoExportRun> self(this);
    const CaptionExporter::Progress progress = [self](const double fraction) {
        if (self)
            self->progressed(fraction);
    };
    worker_ = std::jthread([this, progress](const std::stop_token stop) {
        // Stays empty when the export returns normally, which finish reads as success.
        std::optional<QString> error;
        try {
            ports_.exportVideo(job_.source, job_.captions, job_.style, job_.output, progress, stop);
        } catch (const CaptionExporter::Failure& failure) {
            error = failure.message();
        } catch (...) {
            // An exception that left the thread function would end the whole program, so
            // unexpected ones become a general failure.
            error = CaptionExporter::Failure::cannotMake().message();
        }
        // Dropped when the run is deleted first.
        QMetaObject::invokeMethod(this, [this, error] { finish(error); }, Qt::QueuedConnection);
    });
    scheduleWatch();
}

// The worker uses this object's members, so it must be joined before they are destroyed. After
// finish it is joined already and no longer joinable.
VideoExportRun::~VideoExportRun()
{
    worker_.request_stop();
    if (worker_.joinable())
        worker_.join();
}

QString VideoExportRun::startEntry(const QString& outputName, const CaptionStyle& style)
{
    // Rolling needs more than one line, so a style of one line is logged as not rolling.
    const bool roll = style.lines > 1 && style.roll.value_or(false);
    return QStringLiteral("Save video started: %1, %2 lines, roll %3, %4")
        .arg(outputName)
        .arg(style.lines)
        .arg(roll ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(rawText(CaptionStyle::placements, style.placement));
}

QString VideoExportRun::failureSentence(const QString& description)
{
    return QStringLiteral("The video couldn't be saved: ") + description;
}

void VideoExportRun::progressed(const double fraction)
{
    if (finished_)
        return;
    // Rounding down gives 29 for 0.298, so 100 appears only when the fraction reaches 1. As
    // lastPercent_ starts at -1, a first report of 0 counts as a change too.
    const int percent = int(std::floor(100 * fraction));
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    lastProgress_ = ports_.now();
    events_.progressed(fraction);
    if (percent % logStep == 0)
        events_.log(QStringLiteral("Save video: %1%").arg(percent));
}

void VideoExportRun::watch()
{
    // Returning without scheduling again ends the chain of looks.
    if (finished_ || worker_.get_stop_token().stop_requested())
        return;
    // With the default timing a stalled export is asked to stop between 120 and roughly 130
    // seconds after its last change.
    if (ports_.now() - lastProgress_ >= timing_.stallLimit) {
        worker_.request_stop();
        return;
    }
    scheduleWatch();
}

void VideoExportRun::scheduleWatch()
{
    ports_.after(timing_.watchPeriod, [self = QPointer<VideoExportRun>(this)] {
        if (self)
            self->watch();
    });
}

void VideoExportRun::finish(const std::optional<QString>& error)
{
    finished_ = true;
    // Queuing this call was the worker's last step, so the join hardly waits.
    worker_.join();
    const QString name = fileName(job_.output);
    std::optional<QString> failure;
    // Success is tested first, so a file completed despite a stop request still counts as saved.
    if (!error) {
        events_.log(QStringLiteral("Save video done: ") + name);
        ports_.showInFileManager(job_.output);
    } else if (ports_.now() - lastProgress_ >= timing_.stallLimit) {
        failure = QStringLiteral("The video stopped saving at %1%. Try again; keep the app open while it saves.")
                      .arg(shownPercent());
        events_.log(QStringLiteral("Save video failed at %1%: no progress for 2 minutes").arg(shownPercent()));
    } else {
        failure = failureSentence(*error);
        events_.log(QStringLiteral("Save video failed at %1%: ").arg(shownPercent()) + *error);
    }
    // Released before the caller is told, as the run itself may be kept longer.
    awake_.reset();
    events_.finished(failure);
}

// Before the first report the export has done nothing yet: 0 %.
int VideoExportRun::shownPercent() const
{
    return std::max(lastPercent_, 0);
}
