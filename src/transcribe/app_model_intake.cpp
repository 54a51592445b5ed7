/*
 * Takes a video from the file dialog or a path to a loaded item with a preview, and sets the
 * playhead and part marks. Opening clears the old video's state, then probes the file off the main
 * thread and, where needed, converts it; the result becomes the current video on the main thread.
 * Previews come in two steps, a quick thumbnail and then, if that was inexact, the exact frame.
 * Loads and previews each carry a number, and a result whose number is outdated is dropped.
 */
#include "transcribe/app_model.h"

#include "media/conversion_failure.h"
#include "media/video_failure.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The first preview after opening shows the picture 2 s in, or the middle
// of a shorter video.
constexpr double firstPreviewTime = 2.0;
constexpr int previewSide = 1280;
// Milliseconds, as showFrame takes them.
constexpr auto scrubDelay = 40;
constexpr auto exactFrameDelay = 250ms;
// An end mark this close to the end of the video means "to the end".
constexpr double endMarkSlack = 0.05;
// In seconds; the marking methods keep the two part marks at least this far apart.
constexpr double shortestPart = 1.0;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

}  // namespace

void AppModel::chooseVideo()
{
    if (isActive(run_))
        return;
    const std::optional<QString> path =
        ports_.dialogs->chooseVideo(QStringLiteral("Choose a video of someone signing."), QStringLiteral("Open"));
    if (path)
        openVideo(*path);
}

// Nothing is touched until the user has agreed to lose unsaved work, so a refusal leaves the old
// video as it was. After that there is no video until the load finishes, and seeking and marking
// do nothing meanwhile.
void AppModel::openVideo(const QString& path)
{
    if (isActive(run_))
        return;
    if (!confirmDiscard(QStringLiteral("Open another video?"), true))
        return;
    clearTranscript();
    setSigners({});
    setSignerName(QString());
    setVideo(std::nullopt);
    setFrame(QImage());
    setRun(RunState::idle);
    setArea(QRectF(0, 0, 1, 1));
    assign(trimStart_, 0.0, &AppModel::trimStartChanged);
    assign(trimEnd_, std::optional<double>(), &AppModel::trimEndChanged);
    setPlayhead(0);
    // Why the last opening failed is no news about this one. Signed out,
    // nothing later asks for the sign-in that the failure took the place of.
    if (!openingFailure_.isEmpty() && status_ == openingFailure_) {
        setStatus(ports_.account->state().kind == AccountState::Kind::signedOut ? QStringLiteral("Sign in to start.")
                                                                                : QString());
    }
    // Cleared only after the comparison above, which needs the old text.
    setOpeningFailure(QString());
    setLoadingVideo(QStringLiteral("Opening ") + fileName(path) + QStringLiteral("…"));
    loadVideo(path);
}

// True means go ahead, also when there was nothing to ask about. With an empty transcript and one
// earlier signer unsaved, it asks if signersCount is true and passes silently if it is false.
bool AppModel::confirmDiscard(const QString& title, const bool signersCount)
{
    const bool signersToo = signersCount && !signers_.empty();
    if (!unsaved_ || !(hasTranscript() || signersToo))
        return true;
    const QString text = signersToo
                             ? QStringLiteral("The transcripts of the signers so far aren't saved, and they will be cleared.")
                             : QStringLiteral("The transcript you have now isn't saved, and it will be cleared.");
    return ports_.dialogs->confirm(title, text, QStringLiteral("Clear it"));
}

// Asks nothing, so a caller confirms first. The signers, the video and the part marks stay.
void AppModel::clearTranscript()
{
    setLines({});
    signingSpans_.clear();
    signingSince_.reset();
    setInProgress(QString());
    setUnsaved(false);
    sentenceStart_.reset();
    endedAt_.reset();
    recorder_.clear();
    clock_.setValue(std::nullopt);
}

void AppModel::loadVideo(const QString& path)
{
    // From here on, the results of earlier loads are outdated.
    const std::uint64_t load = ++loadGeneration_;
    // The worker holds the media itself, since the model and its ports may be gone while it reads.
    const std::shared_ptr<VideoMedia> media = ports_.media;
    offMain([this, media, path, load]() -> ModelTasks::Continuation {
        try {
            const VideoPlayer::Probe probe = media->probe(path);
            const std::optional<QString> reason = media->conversionReason(path);
            return [this, load, path, probe, reason] {
                if (!reason)
                    finishLoad(load, VideoItem{path, path, probe.duration, probe.size});
                else
                    convertVideo(load, path, *reason);
            };
        } catch (const VideoFailure& failure) {
            // A failure also travels back as a continuation, because the status may be set only on
            // the main thread.
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        }
    });
}

void AppModel::convertVideo(const std::uint64_t load, const QString& path, const QString& reason)
{
    // Checked before the work begins, so that an outdated load starts no conversion. One already
    // under way runs on, and its result is dropped at the end.
    if (!loadIsCurrent(load))
        return;
    setLoadingVideo(QStringLiteral("Converting ") + fileName(path) + QStringLiteral(" ") + reason +
                    QStringLiteral("… (only the first time)"));
    const std::shared_ptr<VideoMedia> media = ports_.media;
    offMain([this, media, path, load]() -> ModelTasks::Continuation {
        try {
            const QString copy = media->compatibleCopy(path);
            // Duration and size come from the copy, while the item keeps the original path beside
            // it.
            const VideoPlayer::Probe probe = media->probe(copy);
            return [this, load, item = VideoItem{path, copy, probe.duration, probe.size}] { finishLoad(load, item); };
        } catch (const VideoFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        } catch (const ConversionFailure& failure) {
            return [this, load, error = failure.description()] { loadFailed(load, error); };
        }
    });
}

// A load that a newer opening superseded, or one that ends while a run is
// going, must not replace the video: the run would write its signing spans
// into another video's sidecar. The newest load still ends its progress text.
bool AppModel::loadIsCurrent(const std::uint64_t load)
{
    // The progress text is left alone here: it belongs to the newer load.
    if (load != loadGeneration_)
        return false;
    if (isActive(run_)) {
        setLoadingVideo(std::nullopt);
        return false;
    }
    return true;
}

void AppModel::finishLoad(const std::uint64_t load, const VideoItem& item)
{
    if (!loadIsCurrent(load))
        return;
    // Has to come before showFrame, which does nothing without a video.
    setVideo(item);
    // A 10 s video starts at 2 s, a 3 s one at 1.5 s; the middle applies below 4 s.
    setPlayhead(std::min(item.duration * 0.5, firstPreviewTime));
    setLoadingVideo(std::nullopt);
    showFrame(0, playhead_);
    refreshStatus();
}

void AppModel::loadFailed(const std::uint64_t load, const QString& error)
{
    if (!loadIsCurrent(load))
        return;
    setLoadingVideo(std::nullopt);
    // The same text goes into the status, which lets the next opening recognise it there and
    // remove it.
    setOpeningFailure(error);
    setStatus(error);
}

void AppModel::cancelPreview()
{
    ++previewGeneration_;
    previewStop_.request_stop();
    // A stop source can't be reset: without a new one, every later decode would start with a token
    // already stopped.
    previewStop_ = std::stop_source();
}

// Each call outdates the one before, so a drag reads few pictures: of calls at 0, 20 and 30 ms
// with a 40 ms delay, only the last still has a valid number when its wait is over.
void AppModel::showFrame(const int delayMs, const double time)
{
    if (!video_)
        return;
    const QString path = video_->playURL;
    cancelPreview();
    // Read after cancelPreview, which has just raised it.
    const std::uint64_t fetch = previewGeneration_;
    if (delayMs > 0)
        ports_.tasks->after(std::chrono::milliseconds(delayMs), [model = QPointer(this), fetch, path, time] {
            if (model)
                model->fetchThumbnail(fetch, path, time);
        });
    else
        fetchThumbnail(fetch, path, time);
}

void AppModel::fetchThumbnail(const std::uint64_t fetch, const QString& path, const double time)
{
    if (fetch != previewGeneration_)
        return;
    const std::shared_ptr<VideoMedia> media = ports_.media;
    offMain([this, media, fetch, path, time]() -> ModelTasks::Continuation {
        const std::optional<VideoPlayer::Thumbnail> thumbnail = media->thumbnail(path, time, previewSide);
        return [this, fetch, path, time, thumbnail] {
            // Checked again, as the user may have moved on during the read. Without a picture the
            // old one stays, and no exact frame is fetched.
            if (!thumbnail || thumbnail->picture.isNull() || fetch != previewGeneration_)
                return;
            setFrame(thumbnail->picture);
            if (thumbnail->exact)
                return;
            // The costlier decode waits until the playhead has rested; a newer preview in that
            // time cancels it.
            ports_.tasks->after(exactFrameDelay, [model = QPointer(this), fetch, path, time] {
                if (model)
                    model->fetchExactFrame(fetch, path, time);
            });
        };
    });
}

void AppModel::fetchExactFrame(const std::uint64_t fetch, const QString& path, const double time)
{
    if (fetch != previewGeneration_)
        return;
    const std::shared_ptr<VideoMedia> media = ports_.media;
    // The token is taken now, on the main thread, and stays tied to this fetch when cancelPreview
    // replaces the source.
    offMain([this, media, fetch, path, time, stop = previewStop_.get_token()]() -> ModelTasks::Continuation {
        const QImage picture = media->frameImage(path, time, stop);
        return [this, fetch, picture] {
            if (!picture.isNull() && fetch == previewGeneration_)
                setFrame(picture);
        };
    });
}

void AppModel::seek(const double time)
{
    if (!video_ || isActive(run_))
        return;
    // Kept within the video: in one of 12 s, 15 becomes 12 and -3 becomes 0. The playhead moves at
    // once, the picture follows after the delay.
    setPlayhead(std::min(video_->duration, std::max(time, 0.0)));
    showFrame(scrubDelay, playhead_);
}

// Stores the value unchecked; only the marking methods below fit a mark to the other one and to
// the video.
void AppModel::setTrimStart(double seconds)
{
    assign(trimStart_, seconds, &AppModel::trimStartChanged);
}

void AppModel::setTrimEnd(std::optional<double> seconds)
{
    assign(trimEnd_, seconds, &AppModel::trimEndChanged);
}

void AppModel::markTrimStart()
{
    if (!video_)
        return;
    const double end = trimEnd_.value_or(video_->duration);
    // With the end at 10 and the playhead at 9.6, the start becomes 9. In a part shorter than a
    // second the difference is negative, and the start becomes 0.
    assign(trimStart_, std::max(std::min(playhead_, end - shortestPart), 0.0), &AppModel::trimStartChanged);
}

void AppModel::markTrimEnd()
{
    if (!video_)
        return;
    // With the start at 4 and the playhead at 4.3, the end becomes 5.
    const double v = playhead_ <= trimStart_ + shortestPart ? trimStart_ + shortestPart : playhead_;
    // No mark stands for the end of the video: of 10 s, a playhead at 9.97 is past 9.95 and clears
    // the mark. So does an end pushed beyond the video by the shortest part.
    assign(trimEnd_, v < video_->duration - endMarkSlack ? std::optional(v) : std::nullopt, &AppModel::trimEndChanged);
}
