/*
 * Opens videos and captions into the editor. open settles on one video and perhaps a caption file,
 * from the given paths, sibling files or dialogs; load reads the captions and probes the video
 * through runOffMain; finishLoad, after convertVideo where the video needs another copy, replaces
 * the document. loadGeneration_ ties these steps together: each carries the number it started with
 * and gives up once a newer opening has raised it. openTranscription takes captions already in
 * memory and skips the loading steps. Both endings reset the selection, undo history and
 * thumbnails.
 */
#include "editor/editor_model.h"

#include "captions/imported_cue.h"
#include "editor/off_main.h"
#include "editor/sibling_files.h"
#include "media/conversion_failure.h"
#include "media/video_failure.h"
#include "platform/published.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

QString overlapMessage(const int count)
{
    const bool one = count == 1;
    return QString::number(count) + (one ? QStringLiteral(" caption") : QStringLiteral(" captions"))
           + QStringLiteral(" overlapped the next one and now end") + (one ? QStringLiteral("s") : QString())
           + QStringLiteral(" where it starts.");
}

// The document kept for the caption file's text when it was last saved;
// nothing when there is none or it can't be read as a document.
std::optional<Captions> savedWordTiming(const QString& text)
{
    // The record is looked up by the text alone, so renaming the caption file doesn't lose it.
    QFile file(CaptionFile::wordTimingURL(text));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Captions::fromJsonData(file.readAll());
}

}  // namespace

void EditorModel::setVideo(const std::optional<QString>& played, const std::optional<QString>& source)
{
    assignPublished(*this, videoURL_, played, &EditorModel::videoURLChanged);
    assignPublished(*this, sourceURL_, source, &EditorModel::sourceURLChanged);
}

void EditorModel::setVideoSize(const QSizeF size)
{
    assignPublished(*this, videoSize_, size, &EditorModel::videoSizeChanged);
}

void EditorModel::setFrameRate(const double rate)
{
    assignPublished(*this, frameRate_, rate, &EditorModel::frameRateChanged);
}

void EditorModel::setSigning(std::vector<CaptionFile::SigningSpan> signing)
{
    assignPublished(*this, signing_, std::move(signing), &EditorModel::signingChanged);
}

void EditorModel::setLoading(std::optional<QString> text)
{
    assignPublished(*this, loading_, std::move(text), &EditorModel::loadingChanged);
}


void EditorModel::openPanel()
{
    // Asked here, before the panel, and passed on as confirmed so that open doesn't ask twice.
    if (!confirmReplace())
        return;
    const QStringList chosen = ports_.dialogs->openFiles({
        .kinds = EditorDialogs::OpenPanel::Kinds::videosAndCaptions,
        .several = true,
        .message = QStringLiteral("Choose a video, its captions (.srt or .ass), or both."),
        .prompt = QStringLiteral("Edit"),
        .folder = std::nullopt,
    });
    if (!chosen.isEmpty())
        open(chosen, true);
}

void EditorModel::open(const QStringList& paths, const bool confirmed)
{
    if (!confirmed && !confirmReplace())
        return;
    std::optional<QString> captionFile;
    std::optional<QString> video;
    for (const QString& path : paths) {
        // The first path of each kind wins: a.mp4, b.mp4, c.srt gives the video a.mp4 and the
        // captions c.srt. Whatever isn't a caption file counts as a video.
        std::optional<QString>& slot = isCaptionFile(path) ? captionFile : video;
        if (!slot)
            slot = path;
    }
    // Captions alone aren't enough to open: the video is looked for beside them, then asked for,
    // and without one nothing is opened.
    if (!video) {
        if (!captionFile)
            return;
        video = siblingVideo(*captionFile);
        if (!video)
            video = askForVideo(*captionFile);
        if (!video)
            return;
    }
    if (!captionFile)
        captionFile = siblingCaptions(*video);
    if (captionFile) {
        load(*video, captionFile);
        return;
    }
    // The answer is the button's position in the list, so reordering the buttons would swap the
    // branches below. Cancel matches neither branch and leaves the current document open.
    const std::optional<int> answer = ports_.dialogs->choose({
        .message = QStringLiteral("No captions found for ") + fileName(*video),
        .informative = QStringLiteral("Choose its .srt or .ass file, or start with no captions and add them while watching."),
        .buttons = {QStringLiteral("Choose Captions…"), QStringLiteral("Start With No Captions"), QStringLiteral("Cancel")},
    });
    if (answer == 0) {
        const QStringList chosen = ports_.dialogs->openFiles({
            .kinds = EditorDialogs::OpenPanel::Kinds::captions,
            .several = false,
            .message = {},
            .prompt = {},
            .folder = folderOf(*video),
        });
        if (!chosen.isEmpty())
            load(*video, chosen.front());
    } else if (answer == 1) {
        load(*video, std::nullopt);
    }
}

std::optional<QString> EditorModel::siblingVideo(const QString& captionFile)
{
    return siblingWithExtensions(captionFile, videoExtensions());
}

std::optional<QString> EditorModel::siblingCaptions(const QString& video)
{
    return siblingWithExtensions(video, captionExtensions());
}

std::optional<QString> EditorModel::askForVideo(const QString& captionFile)
{
    const QStringList chosen = ports_.dialogs->openFiles({
        .kinds = EditorDialogs::OpenPanel::Kinds::videos,
        .several = false,
        .message = QStringLiteral("Choose the video for ") + fileName(captionFile) + u'.',
        .prompt = {},
        .folder = folderOf(captionFile),
    });
    return chosen.isEmpty() ? std::nullopt : std::optional(chosen.front());
}

// The caption file is read at once, before stop and the new generation number, so one that can't
// be read leaves the open document and any load under way untouched.
void EditorModel::load(const QString& video, const std::optional<QString>& captionFile)
{
    // Starts as an empty Loaded so that finishLoad can read it even when no caption file was
    // given.
    auto loaded = std::make_shared<CaptionFile::Loaded>();
    if (captionFile) {
        try {
            *loaded = CaptionFile::load(*captionFile);
        } catch (const CaptionFile::Failure& failure) {
            setMessage(failure.description());
            return;
        }
        // Bound to such a file, the editor would save it back empty.
        if (CaptionFile::readsAsEmpty(*loaded)) {
            setMessage(QStringLiteral("No captions could be read from ") + fileName(*captionFile) + u'.');
            return;
        }
    }
    stop();
    setLoading(QStringLiteral("Opening ") + fileName(video) + QStringLiteral("…"));
    // If video A starts as load 1 and B as load 2, A's result arrives carrying 1, no longer
    // matches and is dropped.
    const quint64 load = ++loadGeneration_;
    // The work here uses the captured media and paths; the model itself is touched in the returned
    // continuation.
    runOffMain(*ports_.tasks, this, [this, media = ports_.media, video, captionFile, loaded = LoadedFile(loaded),
             load]() -> ModelTasks::Continuation {
        try {
            const VideoPlayer::Probe probe = media->probe(video);
            const std::optional<QString> reason = media->conversionReason(video);
            // A reason sends the video to convertVideo; without one the same path serves as both
            // the played file and the source.
            return [=, this] {
                if (reason)
                    convertVideo(load, video, *reason, captionFile, loaded);
                else
                    finishLoad(load, {video, video, probe}, captionFile, loaded);
            };
        } catch (const VideoFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        }
    });
}

void EditorModel::convertVideo(const quint64 load, const QString& video, const QString& reason,
                               const std::optional<QString>& captionFile, const LoadedFile& loaded)
{
    // Checked before setLoading, so an outdated load can't put its converting text over the newer
    // one's.
    if (load != loadGeneration_)
        return;
    setLoading(QStringLiteral("Converting ") + fileName(video) + u' ' + reason + QStringLiteral("… (only the first time)"));
    runOffMain(*ports_.tasks, this, [this, media = ports_.media, video, captionFile, loaded, load]() -> ModelTasks::Continuation {
        try {
            const QString copy = media->compatibleCopy(video);
            const VideoPlayer::Probe probe = media->probe(copy);
            // The copy is what plays; the original stays the source, which supplies the logged
            // file name and the signing spans.
            return [=, this] { finishLoad(load, {copy, video, probe}, captionFile, loaded); };
        } catch (const VideoFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        } catch (const ConversionFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        }
    });
}

// The check also keeps a stale failure from clearing the loading text of the load that replaced
// it.
void EditorModel::loadFailed(const quint64 load, const QString& error)
{
    if (load != loadGeneration_)
        return;
    setLoading(std::nullopt);
    setMessage(error);
}

// Replaces the open document in a fixed order: the captions go in before the selection, which
// depends on their lines, and the changed mark and undo history are cleared after that, so the
// opening itself is neither unsaved work nor undoable.
void EditorModel::finishLoad(const quint64 load, const OpenedVideo& video, const std::optional<QString>& captionFile,
                             const LoadedFile& loaded)
{
    if (load != loadGeneration_)
        return;
    cancelModes();
    setVideo(video.played, video.source);
    setDuration(video.probe.duration);
    setVideoSize(video.probe.size);

    QStringList messages;
    int removed = 0;
    // Saved word timing wins over the file's own cues; the cues are used when no record can be
    // read.
    std::optional<Captions> restored = captionFile ? savedWordTiming(loaded->text) : std::nullopt;
    if (restored) {
        removed = restored->repair(document_.hold());
        messages << EditorDocument::removedNeverShownMessage(removed);
        document_.setCaptions(std::move(*restored));
    } else {
        ImportedCaptions imported = Captions::fromImported(loaded->cues);
        // With no caption file nothing is imported, and the captions are marked as word timed from
        // the start.
        if (!captionFile)
            imported.captions.wordTimed = true;
        if (imported.cutOverlaps > 0)
            messages << overlapMessage(imported.cutOverlaps);
        document_.setCaptions(std::move(imported.captions));
    }
    setSigning(CaptionFile::readSigning(video.source));
    // The suffix is compared in lower case, so Talk.SRT is srt; any other suffix is bound as ass.
    if (captionFile)
        document_.bindOpened(EditorDocument::OpenedFile{*captionFile, loaded->losses, loaded->encoding},
                             QFileInfo(*captionFile).suffix().toLower() == u"srt" ? CaptionFile::Format::srt
                                                                                 : CaptionFile::Format::ass,
                             loaded->assHeader);
    else
        document_.bindOpened(std::nullopt, std::nullopt, loaded->assHeader);
    if (loaded->losses.any())
        messages << QStringLiteral("Styling tags and comments in this file are shown as plain text and dropped when saved.");
    setSelection(document_.lines().empty() ? std::nullopt : std::optional(0));
    setNewAt(std::nullopt);
    document_.setDirty(false);
    thumbnails_.resetThumbs();
    document_.clearUndoHistory();
    setLoading(std::nullopt);
    document_.log(QStringLiteral("Opened ") + (captionFile ? fileName(*captionFile) : QStringLiteral("no caption file"))
        + QStringLiteral(" with ") + fileName(video.source) + QStringLiteral(": ") + QString::number(document_.lines().size())
        + QStringLiteral(" lines, word timing ") + (document_.captions().wordTimed ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!captionFile)
        messages << QStringLiteral("No captions yet: click New (or G) to add one at the video, then type it.");
    // removedNeverShownMessage gives an empty string for zero; left in, it would add a stray space
    // to the joined message.
    messages.removeAll(QString());
    setMessage(messages.join(u' '));
    // Saving then writes the file and its word timing without them.
    if (removed > 0)
        document_.setDirty(true);
    frameRateFound(video.probe.frameRate);
    playback_.seek(document_.lines().empty() ? 0 : document_.lines().front().start);
}

// Finds the rate for a video that was opened without a probe, as openTranscription does. A failed
// probe yields no rate, and frameRateFound then changes nothing.
void EditorModel::probeFrameRate()
{
    if (!videoURL_)
        return;
    runOffMain(*ports_.tasks, this, [this, media = ports_.media, path = *videoURL_]() -> ModelTasks::Continuation {
        std::optional<double> rate;
        try {
            rate = media->probe(path).frameRate;
        } catch (const VideoFailure&) {
        }
        return [this, path, rate] {
            // The rate of a video that has since been replaced is not this one's.
            if (videoURL_ == path)
                frameRateFound(rate);
        };
    });
}

// A missing rate or one of 1.0 or less leaves frameRate_ as it was; 25 would be set.
void EditorModel::frameRateFound(const std::optional<double> rate)
{
    if (rate && *rate > 1.0)
        setFrameRate(*rate);
}


// Opens captions that come from memory rather than a file, so they are bound to no file and there
// is no load to wait for. Refusing confirmReplace leaves everything as it was.
void EditorModel::openTranscription(const VideoItem& item, Captions captions,
                                    std::vector<CaptionFile::SigningSpan> signing, const double end)
{
    if (!confirmReplace())
        return;
    // A load still under way would replace the transcription when it ends.
    ++loadGeneration_;
    setLoading(std::nullopt);
    stop();
    cancelModes();
    setVideo(item.playURL, item.url);
    setDuration(item.duration);
    setVideoSize(item.size);
    // The captions are repaired up to the earlier of the two ends: a 60 second video with an end
    // of 45 uses 45.
    const int removed = captions.repairUntil(std::min(item.duration, end), document_.hold());
    document_.setCaptions(std::move(captions));
    // Spans passed in win; an empty list falls back to those read for the video's own path.
    setSigning(signing.empty() ? CaptionFile::readSigning(item.url) : std::move(signing));
    document_.bindOpened(std::nullopt, std::nullopt, std::nullopt);
    setSelection(document_.lines().empty() ? std::nullopt : std::optional(0));
    setNewAt(std::nullopt);
    // The captions of a transcription are in no caption file yet.
    document_.setDirty(!document_.lines().empty());
    thumbnails_.resetThumbs();
    document_.clearUndoHistory();
    setMessage(EditorDocument::removedNeverShownMessage(removed));
    probeFrameRate();
    playback_.seek(document_.lines().empty() ? 0 : document_.lines().front().start);
    document_.log(QStringLiteral("Opened a transcription of ") + fileName(item.url) + QStringLiteral(": ")
        + QString::number(document_.lines().size()) + QStringLiteral(" lines"));
}
