/*
 * Turns picked files or a finished transcription into the editor's open video and captions. open()
 * sorts the paths and fills in a missing partner, then load() reads the captions at once and
 * leaves probing, and conversion when needed, to tasks off the main thread. Their continuations
 * carry the number load() took from loadGeneration_ and end in finishLoad() or loadFailed(), which
 * do nothing once a newer number exists. openTranscription() needs no file pairing, but raises the
 * same number to drop a load still under way.
 */
#include "editor/editor_opening.h"

#include "editor/editor_model.h"
#include "editor/losses_text.h"

#include "captions/imported_cue.h"
#include "editor/off_main.h"
#include "editor/sibling_files.h"
#include "media/conversion_failure.h"
#include "media/video_failure.h"
#include "transcribe/model_ports.h"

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

// For 1 this reads "1 caption overlapped the next one and now ends where it starts.", for 3 "3
// captions overlapped the next one and now end where it starts."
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
    QFile file(CaptionFile::wordTimingURL(text));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Captions::fromJsonData(file.readAll());
}

}  // namespace

EditorOpening::EditorOpening(EditorModel& editor, EditorDialogs* const dialogs, std::shared_ptr<VideoMedia> media,
                             ModelTasks& tasks)
    : editor_(editor)
    , dialogs_(dialogs)
    , media_(std::move(media))
    , tasks_(tasks)
{
}

void EditorOpening::openPanel()
{
    if (!editor_.confirmReplace())
        return;
    const QStringList chosen = dialogs_->openFiles({
        .kinds = EditorDialogs::OpenPanel::Kinds::videosAndCaptions,
        .several = true,
        .message = QStringLiteral("Choose a video, its captions (.srt or .ass), or both."),
        .prompt = QStringLiteral("Edit"),
        .folder = std::nullopt,
    });
    // The question about unsaved captions was asked above, so open() is told not to ask it again.
    // An empty choice leaves the editor as it was.
    if (!chosen.isEmpty())
        open(chosen, true);
}

void EditorOpening::open(const QStringList& paths, const bool confirmed)
{
    if (!confirmed && !editor_.confirmReplace())
        return;
    std::optional<QString> captionFile;
    std::optional<QString> video;
    for (const QString& path : paths) {
        // Whatever is not a caption file counts as the video, and the first path of each kind
        // wins: a.mp4, b.srt and c.srt open a.mp4 with b.srt.
        std::optional<QString>& slot = isCaptionFile(path) ? captionFile : video;
        if (!slot)
            slot = path;
    }
    if (!video) {
        if (!captionFile)
            return;
        // A matching file beside the captions is taken without asking; the dialog comes up only
        // when there is none, and leaving it empty ends the opening with nothing changed.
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
    const std::optional<int> answer = dialogs_->choose({
        .message = QStringLiteral("No captions found for ") + fileName(*video),
        .informative = QStringLiteral("Choose its .srt or .ass file, or start with no captions and add them while watching."),
        .buttons = {QStringLiteral("Choose Captions…"), QStringLiteral("Start With No Captions"), QStringLiteral("Cancel")},
    });
    // The answer is the index of the button: 0 chooses a file, 1 starts without captions. Cancel
    // (2) and no answer match neither branch, so nothing is loaded.
    if (answer == 0) {
        const QStringList chosen = dialogs_->openFiles({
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

std::optional<QString> EditorOpening::siblingVideo(const QString& captionFile)
{
    return siblingWithExtensions(captionFile, videoExtensions());
}

std::optional<QString> EditorOpening::siblingCaptions(const QString& video)
{
    return siblingWithExtensions(video, captionExtensions());
}

std::optional<QString> EditorOpening::askForVideo(const QString& captionFile)
{
    const QStringList chosen = dialogs_->openFiles({
        .kinds = EditorDialogs::OpenPanel::Kinds::videos,
        .several = false,
        .message = QStringLiteral("Choose the video for ") + fileName(captionFile) + u'.',
        .prompt = {},
        .folder = folderOf(captionFile),
    });
    return chosen.isEmpty() ? std::nullopt : std::optional(chosen.front());
}

void EditorOpening::load(const QString& video, const std::optional<QString>& captionFile)
{
    // Filled here and from then on shared as pointer to const, so the background steps can carry
    // it without copying the text and cues. With no caption file it stays default-constructed, and
    // finishLoad() imports its cues all the same.
    auto loaded = std::make_shared<CaptionFile::Loaded>();
    if (captionFile) {
        try {
            *loaded = CaptionFile::load(*captionFile);
        } catch (const CaptionFile::Failure& failure) {
            // Returning here, before stop() and before a new load number is taken, keeps the open
            // video and captions in place when the file can't be read.
            editor_.setMessage(failure.description());
            return;
        }
        // Bound to such a file, the editor would save it back empty.
        if (CaptionFile::readsAsEmpty(*loaded)) {
            editor_.setMessage(QStringLiteral("No captions could be read from ") + fileName(*captionFile) + u'.');
            return;
        }
    }
    editor_.stop();
    editor_.setLoading(QStringLiteral("Opening ") + fileName(video) + QStringLiteral("…"));
    // With load 4 still probing when load 5 begins, the result of 4 no longer equals
    // loadGeneration_ and is dropped.
    const quint64 load = ++loadGeneration_;
    runOffMain(tasks_, &editor_, [this, media = media_, video, captionFile, loaded = LoadedFile(loaded),
             load]() -> ModelTasks::Continuation {
        // A failure is caught inside the task and returned as a continuation, so that the editor
        // is touched only there and not by the work itself.
        try {
            const VideoPlayer::Probe probe = media->probe(video);
            const std::optional<QString> reason = media->conversionReason(video);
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

void EditorOpening::convertVideo(const quint64 load, const QString& video, const QString& reason,
                                 const std::optional<QString>& captionFile, const LoadedFile& loaded)
{
    // Checked before the work begins as well, so that a load already replaced doesn't start a
    // conversion or overwrite the loading text of the newer one.
    if (load != loadGeneration_)
        return;
    editor_.setLoading(QStringLiteral("Converting ") + fileName(video) + u' ' + reason + QStringLiteral("… (only the first time)"));
    runOffMain(tasks_, &editor_, [this, media = media_, video, captionFile, loaded, load]() -> ModelTasks::Continuation {
        try {
            const QString copy = media->compatibleCopy(video);
            // The copy is probed rather than the original because it is what gets played; the
            // original goes along as the source, for its name and its signing.
            const VideoPlayer::Probe probe = media->probe(copy);
            return [=, this] { finishLoad(load, {copy, video, probe}, captionFile, loaded); };
        } catch (const VideoFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        } catch (const ConversionFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        }
    });
}

void EditorOpening::loadFailed(const quint64 load, const QString& error)
{
    // A late failure of an older load must not clear the loading text of the newer one.
    if (load != loadGeneration_)
        return;
    editor_.setLoading(std::nullopt);
    editor_.setMessage(error);
}

void EditorOpening::finishLoad(const quint64 load, const OpenedVideo& video,
                               const std::optional<QString>& captionFile, const LoadedFile& loaded)
{
    if (load != loadGeneration_)
        return;
    editor_.cancelModes();
    editor_.setVideo(video.played, video.source);
    editor_.setDuration(video.probe.duration);
    editor_.setVideoSize(video.probe.size);

    QStringList messages;
    int removed = 0;
    // A saved document for this text is preferred to the cues of the file. The cues are imported
    // only when there is no caption file or no such document can be read.
    std::optional<Captions> restored = captionFile ? savedWordTiming(loaded->text) : std::nullopt;
    if (restored) {
        // The count is needed again at the end, where it decides whether the document opens with
        // unsaved changes.
        removed = restored->repair(editor_.document().hold());
        messages << EditorDocument::removedNeverShownMessage(removed);
        editor_.document().setCaptions(std::move(*restored));
    } else {
        ImportedCaptions imported = Captions::fromImported(loaded->cues);
        if (!captionFile)
            imported.captions.wordTimed = true;
        if (imported.cutOverlaps > 0)
            messages << overlapMessage(imported.cutOverlaps);
        editor_.document().setCaptions(std::move(imported.captions));
    }
    // Looked up by the file the user opened, not by the converted copy that may be playing.
    editor_.setSigning(CaptionFile::readSigning(video.source));
    if (captionFile)
        editor_.document().bindOpened(EditorDocument::OpenedFile{*captionFile, loaded->losses, loaded->encoding,
                                                                  loaded->stamp, CaptionFile::wordTimingURL(loaded->text)},
                             QFileInfo(*captionFile).suffix().toLower() == u"srt" ? CaptionFile::Format::srt
                                                                                 : CaptionFile::Format::ass,
                             loaded->assHeader);
    else
        editor_.document().bindOpened(std::nullopt, std::nullopt, loaded->assHeader);
    // Reading left these out of the captions; the first save over the file asks before dropping them.
    if (loaded->losses.any())
        messages << QStringLiteral("This file holds ") + lossesText(loaded->losses)
                        + QStringLiteral(" that Kelvo doesn't keep: they aren't shown, and saving over the file "
                                         "asks before dropping them.");
    editor_.setSelection(editor_.document().lines().empty() ? std::nullopt : std::optional(0));
    editor_.setNewAt(std::nullopt);
    // Comes after the captions are set and the file is bound, so that opening doesn't count as an
    // edit. Only captions removed by the repair set it again below.
    editor_.document().setDirty(false);
    editor_.thumbnails().resetThumbs();
    // Undo must not lead back to the captions of the document open before.
    editor_.document().clearUndoHistory();
    editor_.setLoading(std::nullopt);
    editor_.document().log(QStringLiteral("Opened ") + (captionFile ? fileName(*captionFile) : QStringLiteral("no caption file"))
        + QStringLiteral(" with ") + fileName(video.source) + QStringLiteral(": ") + QString::number(editor_.document().lines().size())
        + QStringLiteral(" lines, word timing ") + (editor_.document().captions().wordTimed ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!captionFile)
        messages << QStringLiteral("No captions yet: click New (or G) to add one at the video, then type it.");
    // Empty entries would leave stray spaces in the joined message.
    messages.removeAll(QString());
    editor_.setMessage(messages.join(u' '));
    // Saving then writes the file and its word timing without them.
    if (removed > 0)
        editor_.document().setDirty(true);
    frameRateFound(video.probe.frameRate);
    // seek() limits the time to 0 and the duration and shows a picture of the editor's video, so
    // it has to follow setVideo() and setDuration(). A first caption starting at -0.5 puts the
    // playhead at 0.
    editor_.playback().seek(editor_.document().lines().empty() ? 0 : editor_.document().lines().front().start);
}

void EditorOpening::probeFrameRate()
{
    if (!editor_.videoURL())
        return;
    // Used for a transcription, which brings a duration and a size but is not probed here. A
    // failed probe leaves the rate empty, and frameRateFound() then changes nothing.
    runOffMain(tasks_, &editor_, [this, media = media_, path = *editor_.videoURL()]() -> ModelTasks::Continuation {
        std::optional<double> rate;
        try {
            rate = media->probe(path).frameRate;
        } catch (const VideoFailure&) {
        }
        return [this, path, rate] {
            // The rate of a video that has since been replaced is not this one's.
            if (editor_.videoURL() == path)
                frameRateFound(rate);
        };
    });
}

void EditorOpening::frameRateFound(const std::optional<double> rate)
{
    // A missing rate, or one of 1 or less, leaves the editor's rate as it is. Playback divides by
    // that rate to get half a frame, 0.02 s at 25 frames per second, when it jumps to key frames
    // and caption edges.
    if (rate && *rate > 1.0)
        editor_.setFrameRate(*rate);
}

void EditorOpening::openTranscription(const VideoItem& item, Captions captions,
                                      std::vector<CaptionFile::SigningSpan> signing, const double end)
{
    if (!editor_.confirmReplace())
        return;
    // A load still under way would replace the transcription when it ends.
    ++loadGeneration_;
    // The load dropped above returns early without clearing its loading text, so that is done
    // here.
    editor_.setLoading(std::nullopt);
    editor_.stop();
    editor_.cancelModes();
    editor_.setVideo(item.playURL, item.url);
    editor_.setDuration(item.duration);
    editor_.setVideoSize(item.size);
    // The limit is the earlier of the two: a video of 120 s with an `end` of 90 is repaired until
    // 90. This must precede the move of `captions` into the document.
    const int removed = captions.repairUntil(std::min(item.duration, end), editor_.document().hold());
    editor_.document().setCaptions(std::move(captions));
    // Signing handed in with the transcription wins; only when there is none is it read for the
    // video file.
    editor_.setSigning(signing.empty() ? CaptionFile::readSigning(item.url) : std::move(signing));
    // Bound to no file and no format, since these captions were not opened from one.
    editor_.document().bindOpened(std::nullopt, std::nullopt, std::nullopt);
    editor_.setSelection(editor_.document().lines().empty() ? std::nullopt : std::optional(0));
    editor_.setNewAt(std::nullopt);
    // The captions of a transcription are in no caption file yet.
    editor_.document().setDirty(!editor_.document().lines().empty());
    editor_.thumbnails().resetThumbs();
    editor_.document().clearUndoHistory();
    editor_.setMessage(EditorDocument::removedNeverShownMessage(removed));
    probeFrameRate();
    editor_.playback().seek(editor_.document().lines().empty() ? 0 : editor_.document().lines().front().start);
    editor_.document().log(QStringLiteral("Opened a transcription of ") + fileName(item.url) + QStringLiteral(": ")
        + QString::number(editor_.document().lines().size()) + QStringLiteral(" lines"));
}
