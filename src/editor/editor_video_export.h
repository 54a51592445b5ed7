#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class EditorDialogs;
class EditorModel;
class StyleStore;
class VideoExportPorts;
class VideoExportRun;

// Saving a copy of the video with the captions drawn in, one at a time.
// Lives on the main thread; every published field has a change signal,
// emitted on real changes only.
class EditorVideoExport final : public QObject {
    Q_OBJECT

public:
    // Saves the video and captions `editor` has open, in the style of
    // `styles`, through `ports`.
    EditorVideoExport(EditorModel& editor, EditorDialogs* dialogs, std::unique_ptr<VideoExportPorts> ports,
                 const StyleStore& styles);
    ~EditorVideoExport() override;

    // 0 to 1 while a video with captions is being saved.
    std::optional<double> exportProgress() const { return exportProgress_; }
    const std::optional<QString>& exportError() const { return exportError_; }

    // Asks where, then saves a copy of the video with the captions drawn in,
    // showing its progress; one save at a time.
    void exportVideo();
    // Stops a save under way and waits for it, about a frame: nothing of the
    // video is kept and no outcome is shown. For quitting.
    void stopExport();

signals:
    void exportProgressChanged();
    void exportErrorChanged();

private:
    void setExportProgress(std::optional<double> fraction);
    void setExportError(std::optional<QString> sentence);
    void exportFinished(const QString& name, const std::optional<QString>& failure);

    EditorModel& editor_;
    EditorDialogs* const dialogs_;
    std::unique_ptr<VideoExportPorts> ports_;
    const StyleStore& styles_;
    std::optional<double> exportProgress_;
    std::optional<QString> exportError_;
    // The save under way.
    std::unique_ptr<VideoExportRun> exportRun_;
};
