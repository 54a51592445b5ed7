#pragma once

#include "editor_fixture.h"
#include "media/fake_frame_source.h"
#include "media/fake_playback_clock.h"
#include "media/video_failure.h"
#include "support/manual_tasks.h"

#include <QTest>

#include <mutex>

// A picture told apart by its width.
inline QImage pictureOfWidth(const int width)
{
    return QImage(width, 1, QImage::Format_ARGB32_Premultiplied);
}

// Still pictures: the quick one is 1 pixel wide, the exact frame 2; every
// request is logged.
struct FakeStillMedia final : VideoMedia {
    bool exactThumbnail = false;  // within 0.1 s
    bool thumbnailAtTime = false;  // the picture on screen at the time
    mutable QStringList reads;

    VideoPlayer::Probe probe(const QString&) const override { throw VideoFailure::noVideoTrack(); }
    std::optional<QString> conversionReason(const QString&) const override { return std::nullopt; }
    QString compatibleCopy(const QString& path) const override { return path; }
    std::optional<VideoPlayer::Thumbnail> thumbnail(const QString&, const double time, int) const override
    {
        reads << QStringLiteral("thumbnail %1").arg(time);
        return VideoPlayer::Thumbnail{pictureOfWidth(1), exactThumbnail, thumbnailAtTime};
    }
    QImage frameImage(const QString&, const double time, std::stop_token) const override
    {
        reads << QStringLiteral("frame %1").arg(time);
        return pictureOfWidth(2);
    }
    bool play(VideoPlayer&, const QString&, double, std::optional<double>, const VideoPlayer::FrameCallback&) const override
    {
        return false;
    }
};

// Plays give the scripted frames; key frames lie every second; thumbnails
// are as wide as the whole seconds of their time plus one (or all of
// `thumbnailSize` when one is set), and every one made is logged.
struct FakeEditorVideo final : EditorVideo {
    FakeFrameSource source = evenFrames(25, 20);
    QSize thumbnailSize;
    mutable QStringList thumbnailsMade;

    std::unique_ptr<FrameSource> frames(const QString&, int) const override
    {
        return std::make_unique<FakeFrameSource>(source);
    }
    std::optional<double> keyframeBefore(const QString&, const double time) const override
    {
        return std::floor(time);
    }
    std::optional<double> keyframeAfter(const QString&, const double time) const override
    {
        return std::floor(time) + 1;
    }
    std::unique_ptr<ThumbnailMaker> thumbnails(const QString& path, QSize, double) const override
    {
        struct Maker final : ThumbnailMaker {
            const FakeEditorVideo& video;
            QString path;
            Maker(const FakeEditorVideo& v, QString p) : video(v), path(std::move(p)) {}
            QImage picture(const double time) override
            {
                video.thumbnailsMade << QStringLiteral("%1 %2").arg(path).arg(time);
                if (!video.thumbnailSize.isEmpty())
                    return QImage(video.thumbnailSize, QImage::Format_ARGB32_Premultiplied);
                return pictureOfWidth(int(time) + 1);
            }
        };
        return std::make_unique<Maker>(*this, path);
    }
};

// The fakes, made before the model that takes them.
struct PlaybackFakes {
    std::shared_ptr<FakeStillMedia> media = std::make_shared<FakeStillMedia>();
    std::shared_ptr<FakeEditorVideo> video = std::make_shared<FakeEditorVideo>();
    std::shared_ptr<FakePlaybackClock> clock = std::make_shared<FakePlaybackClock>();
    ManualTasks* tasks = nullptr;

    EditorModel::Ports ports()
    {
        auto manual = std::make_unique<ManualTasks>();
        tasks = manual.get();
        return {.media = media, .video = video, .tasks = std::move(manual), .clock = clock};
    }
};

// A model on fake videos whose plays run at once on the play queue; their
// notices arrive as the test's event loop turns.
class PlaybackTest : protected PlaybackFakes, public EditorTest {
protected:
    using PlaybackFakes::media;
    using PlaybackFakes::tasks;

    PlaybackTest() : EditorTest(ports())
    {
        QObject::connect(&model.playback(), &EditorPlayback::playheadChanged, [this] { playheads.push_back(model.playback().playhead()); });
        QObject::connect(&model.playback(), &EditorPlayback::frameChanged, [this] { frames.push_back(model.playback().frame().width()); });
    }

    // A twenty-second video with the document open.
    void openVideo(const Captions& captions, const double duration = 20)
    {
        open(captions, duration);
        model.setVideoURL(QStringLiteral("/videos/talk.mp4"));
    }

    // Waits for the running play to end on its own.
    void finishPlay()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model.playback().playing(); }));
    }

    // The playheads set since the last call.
    std::vector<double> takePlayheads() { return std::exchange(playheads, {}); }

    std::vector<double> playheads;
    std::vector<int> frames;
};
