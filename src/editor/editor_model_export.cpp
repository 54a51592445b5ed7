/*
 * Exports the captioned video and reports on it through published properties. exportVideo asks for
 * the output file, then hands a VideoExportRun a job built from the current style and captions;
 * the run calls back with progress, log entries and its end. exportProgress_ doubles as the busy
 * mark: it holds a value from just before the run is created until exportFinished clears it, which
 * keeps a second export from starting.
 */
#include "editor/editor_model.h"

#include "captions/style_store.h"
#include "editor/captioned_video_file.h"
#include "editor/standard_video_export_ports.h"
#include "editor/video_export_run.h"
#include "platform/published.h"

#include <QFileInfo>

void EditorModel::exportVideo()
{
    if (!sourceURL_ || !videoURL_ || exportProgress_)
        return;
    stop();
    std::optional<QString> output;
    try {
        output = chooseCaptionedVideoFile(*ports_.dialogs, *sourceURL_, *videoURL_);
    } catch (const CaptionExporter::Failure& failure) {
        setExportError(VideoExportRun::failureSentence(failure.message()));
        return;
    }
    // A declined file choice returns before exportError_ is cleared, so an earlier error stays in
    // place.
    if (!output)
        return;
    setExportProgress(0.0);
    setExportError(std::nullopt);

    const CaptionStyle style = styles_.style();
    VideoExportRun::Job job{*videoURL_, captions_.atOnce(Captions::linesAtOnceSetting(), style.clearAfter), style,
                            *output};
    exportRun_ = std::make_unique<VideoExportRun>(
        std::move(job), exportPorts(),
        VideoExportRun::Events{
            .progressed = [this](const double fraction) { setExportProgress(fraction); },
            .log = [this](const QString& entry) { log(entry); },
            .finished = [this, name = QFileInfo(*output).fileName()](
                            const std::optional<QString>& failure) { exportFinished(name, failure); },
        });
}

// Sets either the error or the saved message; progress is cleared in both cases, so another export
// can start.
void EditorModel::exportFinished(const QString& name, const std::optional<QString>& failure)
{
    if (failure)
        setExportError(failure);
    else
        setMessage(QStringLiteral("Saved ") + name + u'.');
    setExportProgress(std::nullopt);
    // The run is still on the stack that reports its end.
    exportRun_.release()->deleteLater();
}

void EditorModel::setExportProgress(const std::optional<double> fraction)
{
    assignPublished(*this, exportProgress_, fraction, &EditorModel::exportProgressChanged);
}

void EditorModel::setExportError(std::optional<QString> sentence)
{
    assignPublished(*this, exportError_, std::move(sentence), &EditorModel::exportErrorChanged);
}

// Ports already supplied in ports_ are used; otherwise the standard ones are made on the first
// call and kept for later runs.
VideoExportPorts& EditorModel::exportPorts()
{
    if (!ports_.exporting)
        ports_.exporting = std::make_unique<StandardVideoExportPorts>();
    return *ports_.exporting;
}
