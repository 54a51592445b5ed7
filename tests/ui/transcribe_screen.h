/*
 * Gives tests a transcription model that runs on fakes, with drawn pictures in place of decoded
 * video frames. TranscribeScreen moves the fakes into the model and keeps raw pointers to those
 * that tests steer or read. A test opens a video first, which enters the path in the shared media
 * and finishes the pending tasks, and then pushes text through a run. Both steps end in a flush,
 * so that what depends on the model has caught up when they return.
 */
#pragma once

#include "transcribe/app_model_fakes.h"
#include "ui/kit/reaction_pump.h"

#include <QApplication>
#include <QPainter>

// The fake videos, with a preview that looks like a person signing in a
// room, so that the screenshots show what a user would see.
struct PicturedMedia final : VideoMedia {
    // Answers the questions about paths, while the pictures come from the drawing below. A path is
    // entered in its map before the model is told to open it.
    FakeMedia videos;
    // One size serves all paths, so opening a second video changes the pictures of the first one
    // too.
    QSize pictureSize{1280, 720};

    QImage picture() const
    {
        // The image starts with undefined pixels; the wall gradient covers all of them before the
        // figure is drawn.
        QImage image(pictureSize, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wall(0, 0, 0, image.height());
        wall.setColorAt(0, QColor(0x4a, 0x5a, 0x6e));
        wall.setColorAt(1, QColor(0x2a, 0x30, 0x3a));
        painter.fillRect(image.rect(), wall);
        // The figure is laid out for a height of 720, and one scale for both axes keeps its
        // proportions. A picture of 640 by 360 gives 0.5, which puts the head at 252.5, 85.
        const double s = image.height() / 720.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2f, 0x6f, 0x9f));
        // The body reaches down to 760 of 720, so the lower edge of the picture cuts it off.
        painter.drawRoundedRect(QRectF(420 * s, 360 * s, 300 * s, 400 * s), 90 * s, 90 * s);
        painter.setBrush(QColor(0xe0, 0xb0, 0x90));
        painter.drawEllipse(QRectF(505 * s, 170 * s, 130 * s, 160 * s));
        painter.drawEllipse(QRectF(380 * s, 330 * s, 70 * s, 70 * s));
        painter.drawEllipse(QRectF(700 * s, 300 * s, 70 * s, 70 * s));
        return image;
    }

    VideoPlayer::Probe probe(const QString& path) const override { return videos.probe(path); }
    std::optional<QString> conversionReason(const QString& path) const override
    {
        return videos.conversionReason(path);
    }
    QString compatibleCopy(const QString& path) const override { return videos.compatibleCopy(path); }
    std::optional<VideoPlayer::Thumbnail> thumbnail(const QString&, double, int) const override
    {
        return VideoPlayer::Thumbnail{picture(), true};
    }
    QImage frameImage(const QString&, double, std::stop_token) const override { return picture(); }
    bool play(VideoPlayer& player, const QString& path, double start, std::optional<double> end,
              const VideoPlayer::FrameCallback& frame) const override
    {
        return videos.play(player, path, start, end, frame);
    }
};

// The transcription model on fakes, and a way to open a video and to give
// the model a transcript as a run would.
struct TranscribeScreen {
    TranscribeScreen()
    {
        auto e = std::make_unique<FakeEngine>();
        auto d = std::make_unique<FakeDialogs>();
        auto t = std::make_unique<ManualTasks>();
        auto s = std::make_unique<FakeSystem>();
        // These pointers have to be taken before the moves below empty the locals. The objects
        // then belong to the ports given to the model.
        dialogs = d.get();
        tasks = t.get();
        system = s.get();
        // The ports are filled by position: engine, account, updates, media, dialogs, tasks,
        // system.
        model = std::make_unique<AppModel>(AppModel::Ports{std::move(e), std::make_unique<FakeAccount>(),
                                                           std::make_unique<FakeUpdates>(), media, std::move(d),
                                                           std::move(t), std::move(s)},
                                           defaults);
    }

    void open(const QSizeF& size = {1280, 720}, double duration = 60)
    {
        const QString path = QStringLiteral("/videos/talk.mp4");
        media->videos.videos[path] = {.duration = duration, .size = size};
        // A video may be given an empty size such as 0 by 0, but nothing can be painted on an
        // empty image. The picture then falls back to 1280 by 720, while the fake's entry keeps
        // the size as given.
        media->pictureSize = size.toSize().isEmpty() ? QSize(1280, 720) : size.toSize();
        model->openVideo(path);
        tasks->settle();
        flush();
    }

    // A run with the given sentences and text in progress, ended as `ended`.
    void transcribe(const QString& all, const QString& settled, RunState ended = RunState::finished)
    {
        model->setRun(RunState::running);
        model->receiveText(all, settled);
        model->setRun(ended);
        flush();
    }

    static void flush()
    {
        // Reactions go first, so that events they post are handled by the same call.
        ReactionPump::shared().flush();
        QApplication::processEvents();
    }

    // Members are destroyed from the last to the first, so the model goes while the media, the
    // defaults and the folder of the defaults file still exist.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    std::shared_ptr<PicturedMedia> media = std::make_shared<PicturedMedia>();
    FakeDialogs* dialogs = nullptr;
    ManualTasks* tasks = nullptr;
    FakeSystem* system = nullptr;
    std::unique_ptr<AppModel> model;
};
