#pragma once

#include "editor/editor_playback_timing.h"
#include "media/shown_size.h"
#include "platform/serial_queue.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class EditorModel;
class EditorVideo;
class ModelTasks;
class PlaybackClock;
class StillFrames;
class VideoMedia;
class VideoPlayer;

// The editor's playback and still frames: the playhead, the picture shown
// there, and the play under way. Lives on the main thread; every published
// field has a change signal, emitted on real changes only.
class EditorPlayback final : public QObject {
    Q_OBJECT

public:
    // What plays and still pictures are read with.
    struct Ports {
        std::shared_ptr<VideoMedia> media;
        std::shared_ptr<EditorVideo> video;
        ModelTasks& tasks;
        std::shared_ptr<PlaybackClock> clock;
    };

    // Plays the video `editor` has open, and ends its modes before a play.
    EditorPlayback(EditorModel& editor, Ports ports, EditorPlaybackTiming timing);
    ~EditorPlayback() override;

    double playhead() const { return playhead_; }
    // Null when there is none.
    const QImage& frame() const { return frame_; }
    bool playing() const { return playing_; }
    bool playingCaption() const { return playingCaption_; }
    // Playback was asked for and its first picture is not shown yet.
    bool starting() const { return starting_; }

    // The play under way plays the selected caption (its button shows pause).
    void setPlayingCaption(bool playingCaption);

    // From the playhead when `from` is none (from 0 when it stands at the
    // end), to the end of the video when `until` is none; `finish` runs when
    // the play ends on its own, not when it is stopped or replaced.
    void play(std::optional<double> from, std::optional<double> until, double rate,
              std::function<void()> finish = {});
    void playCaption();
    // Stops a play; otherwise plays the selected caption, from the playhead
    // when it stands inside it, or the video when none is selected.
    void togglePlay();
    // Ends the play under way, if any.
    void stopPlaying();
    // Moves the playhead, ending playback and tap-along first, and shows a
    // quick picture there, then the exact frame once the playhead rests.
    void seek(double time);
    // Negative: back.
    void jumpToKeyframe(int direction);
    // To the previous or next caption start or end; 0 does nothing.
    void jumpToEdge(int direction);
    // The size in device pixels the screen paints its pictures at; plays and
    // still pictures are scaled to it (up to their own bound).
    void setShownFrameSize(QSize size);

signals:
    void playheadChanged();
    void frameChanged();
    void playingChanged();
    void playingCaptionChanged();
    void startingChanged();

private:
    void setPlayhead(double time);
    void setPlaying(bool playing);
    void setStarting(bool starting);
    void setFrame(const QImage& frame);
    // The frame, start and end notices of the play `generation`; they count
    // only while that play is the current one.
    bool isCurrentPlay(quint64 generation) const;
    void showPlayedFrame(quint64 generation, const QImage& picture, double time);
    void playStarted(quint64 generation);
    void playEnded(quint64 generation, std::optional<double> until, const std::function<void()>& finish);
    void showStillFrame(const QString& path, double time);
    void showExactFrame(const std::stop_source& task, const QString& path, double time);
    // The frame at the playhead, read again once neither a seek nor a play
    // came for a moment.
    void showExactFrameOnceAtRest();
    // The still pictures of the video at `path`, kept open from one seek to
    // the next while the video stays the same.
    std::shared_ptr<StillFrames> stillFramesOf(const QString& path);

    EditorModel& editor_;
    Ports ports_;
    const EditorPlaybackTiming timing_;
    double playhead_ = 0;
    QImage frame_;
    bool playing_ = false;
    bool playingCaption_ = false;
    bool starting_ = false;
    std::shared_ptr<VideoPlayer> player_;
    // Counts the plays: a notice of an earlier one comes too late.
    quint64 playGeneration_ = 0;
    // Cancels the task making the picture at the playhead.
    std::optional<std::stop_source> frameTask_;
    std::shared_ptr<StillFrames> stillFrames_;
    QString stillFramesPath_;
    // Shared with the thread of each play.
    std::shared_ptr<ShownSize> shownFrameSize_ = std::make_shared<ShownSize>();

    // Last, so that its thread ends before anything a play uses goes.
    SerialQueue playQueue_{QStringLiteral("editor.play")};
};
