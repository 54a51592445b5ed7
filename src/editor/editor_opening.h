#pragma once

#include "captions/caption_file.h"
#include "captions/captions.h"
#include "captions/sidecar_files.h"
#include "media/video_player.h"
#include "transcribe/video_item.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class EditorDialogs;
class EditorModel;
class ModelTasks;
class VideoMedia;

// Opening videos and caption files in the editor, and taking finished
// transcriptions over: the newest load replaces the editor's video and
// captions in one go, an older one is dropped.
class EditorOpening final {
public:
    // Opens into `editor`, asking through `dialogs`; probes and converts
    // videos with `media` off the main thread through `tasks`.
    EditorOpening(EditorModel& editor, EditorDialogs* dialogs, std::shared_ptr<VideoMedia> media, ModelTasks& tasks);

    // Asks before replacing unsaved captions, then opens what the user picks.
    void openPanel();
    // Pairs the files into one caption file and one video, finds or asks for
    // a missing partner and loads them. `confirmed`: the caller has already
    // asked before replacing unsaved captions.
    void open(const QStringList& paths, bool confirmed);
    // Reads the caption file, then probes (and when needed converts) the
    // video off the main thread.
    void load(const QString& video, const std::optional<QString>& captionFile);
    // Sets the frame rate from the video when the file states a rate.
    void probeFrameRate();
    // Takes a finished transcription over: its video, captions and signing.
    void openTranscription(const VideoItem& item, Captions captions, std::vector<CaptionFile::SigningSpan> signing,
                           double end);

private:
    // A probed video, and the steps of a load numbered `load`.
    struct OpenedVideo {
        QString played;  // the file itself or its playable copy
        QString source;  // the file the user opened
        VideoPlayer::Probe probe;  // of `played`
    };
    using LoadedFile = std::shared_ptr<const CaptionFile::Loaded>;

    static std::optional<QString> siblingVideo(const QString& captionFile);
    static std::optional<QString> siblingCaptions(const QString& video);
    std::optional<QString> askForVideo(const QString& captionFile);
    void convertVideo(quint64 load, const QString& video, const QString& reason,
                      const std::optional<QString>& captionFile, const LoadedFile& loaded);
    void loadFailed(quint64 load, const QString& error);
    void finishLoad(quint64 load, const OpenedVideo& video, const std::optional<QString>& captionFile,
                    const LoadedFile& loaded);
    void frameRateFound(std::optional<double> rate);

    EditorModel& editor_;
    EditorDialogs* const dialogs_;
    const std::shared_ptr<VideoMedia> media_;
    ModelTasks& tasks_;
    // Every load gets the next number; only the newest may apply its result.
    quint64 loadGeneration_ = 0;
};
