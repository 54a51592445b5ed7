#include "editor/editor_playback.h"

#include "editor/editor_model.h"
#include "editor/editor_video.h"
#include "editor/off_main.h"
#include "media/playback_clock.h"
#include "platform/published.h"
#include "transcribe/model_ports.h"

#include "media/frame_source.h"
#include "media/still_frames.h"
#include "media/video_player.h"
#include "platform/main_thread.h"

#include <algorithm>
#include <cmath>

namespace {

// A play from the playhead standing this close to the end starts at 0.
constexpr double endGuard = 0.05;
// Pictures of plays and still pictures are at most this wide.
constexpr int pictureWidth = 1280;
// The play key continues a caption only from this far inside it.
constexpr double insideCaption = 0.05;

}  // namespace

EditorPlayback::EditorPlayback(EditorModel& editor, Ports ports, const EditorPlaybackTiming timing)
    : editor_(editor)
    , ports_(std::move(ports))
    , timing_(timing)
{
}

EditorPlayback::~EditorPlayback()
{
    // The play queue's thread ends only once its play has.
    if (player_)
        player_->setCancelled(true);
    if (frameTask_)
        frameTask_->request_stop();
}

void EditorPlayback::setPlayhead(const double time)
{
    assignPublished(*this, playhead_, time, &EditorPlayback::playheadChanged);
}

void EditorPlayback::setPlaying(const bool playing)
{
    assignPublished(*this, playing_, playing, &EditorPlayback::playingChanged);
}

void EditorPlayback::setPlayingCaption(const bool playingCaption)
{
    assignPublished(*this, playingCaption_, playingCaption, &EditorPlayback::playingCaptionChanged);
}

void EditorPlayback::setStarting(const bool starting)
{
    assignPublished(*this, starting_, starting, &EditorPlayback::startingChanged);
}

void EditorPlayback::setFrame(const QImage& frame)
{
    // Every picture is news: comparing pixels costs more than a repaint.
    frame_ = frame;
    emit frameChanged();
}

void EditorPlayback::stopPlaying()
{
    const bool wasPlaying = player_ != nullptr;
    if (player_)
        player_->setCancelled(true);
    player_.reset();
    setPlaying(false);
    setPlayingCaption(false);
    setStarting(false);
    // A played picture is only as large as the screen showed it: the paused
    // one gives way to the frame at the size of a still picture, which stays
    // sharp when the window grows. A seek or play right after cancels it.
    if (wasPlaying)
        showExactFrameOnceAtRest();
}

void EditorPlayback::setShownFrameSize(const QSize size)
{
    const QSize before = shownFrameSize_->get();
    shownFrameSize_->set(size);
    // A still picture is made at the size it was shown at: made again for
    // the new one once the size rests, so that it stays sharp when it grows
    // and is copied as it is again. A play's next picture has the new size.
    if (shownFrameSize_->get() != before && !player_ && !frame_.isNull())
        showExactFrameOnceAtRest();
}

void EditorPlayback::showExactFrameOnceAtRest()
{
    if (!editor_.videoURL())
        return;
    if (frameTask_)
        frameTask_->request_stop();
    const std::stop_source task;
    frameTask_ = task;
    showExactFrame(task, *editor_.videoURL(), playhead_);
}

void EditorPlayback::play(const std::optional<double> from, const std::optional<double> until, const double rate,
                       std::function<void()> finish)
{
    if (!editor_.videoURL())
        return;
    editor_.stop();
    // A still picture still to come would replace the frames of the play.
    if (frameTask_)
        frameTask_->request_stop();
    const double start = from ? *from : playhead_ >= editor_.duration() - endGuard ? 0 : playhead_;
    const quint64 generation = ++playGeneration_;
    const QPointer<EditorPlayback> model(this);
    auto player = std::make_shared<VideoPlayer>(ports_.clock);
    player->onStarted = [model, generation] {
        postToMain(model, [generation](EditorPlayback& m) { m.playStarted(generation); });
    };
    player_ = player;
    setPlaying(true);
    setStarting(true);

    playQueue_.async([player, model, generation, path = *editor_.videoURL(), start, until, rate,
                      finish = std::move(finish), video = ports_.video, interval = timing_.frameInterval,
                      shownSize = shownFrameSize_] {
        try {
            const std::unique_ptr<FrameSource> frames = video->frames(path, pictureWidth);
            frames->showAt(shownSize->get());
            // The interval lies between the moments the frames are due on
            // the play's schedule, not the moments the thread woke to hand
            // them over: a frame handed over a few milliseconds late would
            // otherwise cost the next one its place at the video's own pace.
            // The first frame always passes.
            const double pace = VideoPlayer::effectiveRate(rate);
            std::optional<double> lastShown;
            const VideoPlayer::FrameCallback frame = [&](const QImage& picture, const double time) {
                if (lastShown && (time - *lastShown) / pace < interval)
                    return;
                const QImage shown = VideoPlayer::makeImage(picture, pictureWidth);
                if (shown.isNull())
                    return;
                lastShown = time;
                frames->showAt(shownSize->get());
                postToMain(model,
                           [generation, shown, time](EditorPlayback& m) { m.showPlayedFrame(generation, shown, time); });
            };
            player->play(*frames, start, until, rate, frame);
        } catch (const VideoFailure&) {
            // A video that can't be read ends the play as if it had reached its end.
        }
        postToMain(model, [generation, until, finish](EditorPlayback& m) { m.playEnded(generation, until, finish); });
    });
}

bool EditorPlayback::isCurrentPlay(const quint64 generation) const
{
    return player_ && generation == playGeneration_;
}

void EditorPlayback::playStarted(const quint64 generation)
{
    if (isCurrentPlay(generation))
        setStarting(false);
}

void EditorPlayback::showPlayedFrame(const quint64 generation, const QImage& picture, const double time)
{
    // A frame of a play that was stopped since would undo a seek made after it.
    if (!isCurrentPlay(generation))
        return;
    setFrame(picture);
    setPlayhead(time);
}

void EditorPlayback::playEnded(const quint64 generation, const std::optional<double> until,
                            const std::function<void()>& finish)
{
    if (!isCurrentPlay(generation))
        return;
    player_.reset();
    setPlaying(false);
    setPlayingCaption(false);
    setStarting(false);
    if (until)
        setPlayhead(*until);
    if (finish)
        finish();
}

void EditorPlayback::playCaption()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line)
        return;
    play(std::max(line->start, 0.0), std::min(line->end, editor_.duration()), 1);
    setPlayingCaption(true);
}

void EditorPlayback::togglePlay()
{
    if (playing_) {
        editor_.stop();
        return;
    }
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line) {
        play(std::nullopt, std::nullopt, 1);
        return;
    }
    if (line->start + insideCaption < playhead_ && playhead_ < line->end - insideCaption) {
        play(playhead_, std::min(line->end, editor_.duration()), 1);
        setPlayingCaption(true);
        return;
    }
    playCaption();
}

void EditorPlayback::seek(const double time)
{
    editor_.stop();
    const double from = std::isnan(time) ? 0 : std::max(time, 0.0);
    setPlayhead(std::min(from, std::max(editor_.duration(), 0.0)));
    if (editor_.videoURL())
        showStillFrame(*editor_.videoURL(), playhead_);
}

void EditorPlayback::showStillFrame(const QString& path, const double time)
{
    if (frameTask_)
        frameTask_->request_stop();
    const std::stop_source task;
    frameTask_ = task;
    ports_.tasks.after(timing_.quickPictureDelay, [model = QPointer(this), task, path, time] {
        if (!model || task.stop_requested())
            return;
        // The media outlives the still pictures that may read through it.
        const auto media = model->ports_.media;
        runOffMain(model->ports_.tasks, model,
                   [model, task, path, time, media, stills = model->stillFramesOf(path),
                    shown = model->shownFrameSize_]() -> ModelTasks::Continuation {
            // A drag's seeks come faster than pictures: one already replaced
            // is not worth reading.
            if (task.stop_requested())
                return [] {};
            const std::optional<VideoPlayer::Thumbnail> quick = stills->thumbnail(time, pictureWidth, shown->get());
            return [model, task, path, time, quick] {
                if (!quick || quick->picture.isNull() || task.stop_requested())
                    return;
                model->setFrame(quick->picture);
                // A quick picture near the time is often a frame or two
                // early, which a timing tool must not show as the frame there.
                if (!quick->atTime)
                    model->showExactFrame(task, path, time);
            };
        });
    });
}

void EditorPlayback::showExactFrame(const std::stop_source& task, const QString& path, const double time)
{
    ports_.tasks.after(timing_.exactFrameDelay, [model = QPointer(this), task, path, time] {
        if (!model || task.stop_requested())
            return;
        const auto media = model->ports_.media;
        runOffMain(model->ports_.tasks, model,
                   [model, task, time, media, stills = model->stillFramesOf(path),
                    shown = model->shownFrameSize_]() -> ModelTasks::Continuation {
            const QImage exact = stills->frameImage(time, shown->get(), task.get_token());
            return [model, task, exact] {
                if (!exact.isNull() && !task.stop_requested())
                    model->setFrame(exact);
            };
        });
    });
}

std::shared_ptr<StillFrames> EditorPlayback::stillFramesOf(const QString& path)
{
    if (!stillFrames_ || path != stillFramesPath_) {
        stillFrames_ = ports_.media->stillFrames(path);
        stillFramesPath_ = path;
    }
    return stillFrames_;
}

void EditorPlayback::jumpToKeyframe(const int direction)
{
    if (!editor_.videoURL())
        return;
    const double halfFrame = 0.5 / editor_.frameRate();
    const double from = playhead_;
    const QString path = *editor_.videoURL();
    runOffMain(ports_.tasks, this, [video = ports_.video, path, direction, from, halfFrame, model = QPointer(this)] {
        const std::optional<double> keyframe = direction < 0 ? video->keyframeBefore(path, std::max(0.0, from - halfFrame))
                                                             : video->keyframeAfter(path, from + halfFrame);
        return [model, keyframe] {
            if (keyframe)
                model->seek(*keyframe);
        };
    });
}

void EditorPlayback::jumpToEdge(const int direction)
{
    if (direction == 0)
        return;
    std::vector<double> edges;
    edges.reserve(editor_.document().lines().size() * 2);
    for (const Captions::Line& line : editor_.document().lines()) {
        edges.push_back(line.start);
        edges.push_back(line.end);
    }
    std::sort(edges.begin(), edges.end());
    const double halfFrame = 0.5 / editor_.frameRate();
    if (direction < 0) {
        const auto before = std::find_if(edges.rbegin(), edges.rend(), [&](double t) { return t < playhead_ - halfFrame; });
        if (before != edges.rend())
            seek(*before);
    } else {
        const auto after = std::find_if(edges.begin(), edges.end(), [&](double t) { return t > playhead_ + halfFrame; });
        if (after != edges.end())
            seek(*after);
    }
}
