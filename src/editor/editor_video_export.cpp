/*
 * Runs one save of the captioned video at a time. exportVideo asks for the output file, copies the
 * captions and style into a job and hands it to a VideoExportRun, whose events come back as
 * progress, log entries and a final exportFinished. A set exportProgress_ marks a save under way
 * and refuses another; both exportFinished and stopExport clear it.
 */
#include "editor/editor_video_export.h"

#include "editor/editor_model.h"

#include "captions/style_store.h"
#include "editor/captioned_video_file.h"
#include "editor/video_export_run.h"
#include "platform/published.h"

#include <QFileInfo>

EditorVideoExport::EditorVideoExport(EditorModel& editor, EditorDialogs* const dialogs,
                                     std::unique_ptr<VideoExportPorts> ports, const StyleStore& styles)
    : editor_(editor)
    , dialogs_(dialogs)
    , ports_(std::move(ports))
    , styles_(styles)
{
}

// Defined here because the header only declares VideoExportRun and VideoExportPorts, and deleting
// them needs their full types.
EditorVideoExport::~EditorVideoExport() = default;

void EditorVideoExport::exportVideo()
{
    if (!editor_.sourceURL() || !editor_.videoURL() || exportProgress_)
        return;
    editor_.stop();
    std::optional<QString> output;
    try {
        output = chooseCaptionedVideoFile(*dialogs_, *editor_.sourceURL(), *editor_.videoURL());
    } catch (const CaptionExporter::Failure& failure) {
        // No progress has been set yet, so a failure here leaves the way open for another try.
        setExportError(VideoExportRun::failureSentence(failure.message()));
        return;
    }
    // A cancelled dialog leaves an earlier error showing; it is cleared only once a save begins.
    if (!output)
        return;
    setExportProgress(0.0);
    setExportError(std::nullopt);

    const CaptionStyle style = styles_.style();
    // The job gets the captions regrouped by the lines-at-once setting and the style's clearAfter;
    // the document itself keeps its own grouping.
    const Captions shown = editor_.document().captions().atOnce(Captions::linesAtOnceSetting(), style.clearAfter);
    VideoExportRun::Job job{*editor_.videoURL(), shown, style, *output};
    exportRun_ = std::make_unique<VideoExportRun>(
        std::move(job), *ports_,
        VideoExportRun::Events{
            .progressed = [this](const double fraction) { setExportProgress(fraction); },
            .log = [this](const QString& entry) { editor_.document().log(entry); },
            .finished = [this, name = QFileInfo(*output).fileName()](
                            const std::optional<QString>& failure) { exportFinished(name, failure); },
        });
}

void EditorVideoExport::stopExport()
{
    // Without a run there is nothing to wait for, and the progress stays as it is.
    if (!exportRun_)
        return;
    // Deleting the run stops the export and waits for it; the exporter
    // removes the file it was writing.
    exportRun_.reset();
    setExportProgress(std::nullopt);
}

void EditorVideoExport::exportFinished(const QString& name, const std::optional<QString>& failure)
{
    if (failure)
        setExportError(failure);
    else
        editor_.setMessage(QStringLiteral("Saved ") + name + u'.');
    setExportProgress(std::nullopt);
    // The run is still on the stack that reports its end.
    exportRun_.release()->deleteLater();
}

void EditorVideoExport::setExportProgress(const std::optional<double> fraction)
{
    assignPublished(*this, exportProgress_, fraction, &EditorVideoExport::exportProgressChanged);
}

void EditorVideoExport::setExportError(std::optional<QString> sentence)
{
    assignPublished(*this, exportError_, std::move(sentence), &EditorVideoExport::exportErrorChanged);
}
