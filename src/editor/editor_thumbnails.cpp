#include "editor/editor_thumbnails.h"

#include "editor/editor_model.h"
#include "editor/editor_video.h"
#include "editor/off_main.h"

namespace {

// Timeline pictures fit inside this size and may be taken this far from the
// slot's time, so that the nearest key frame serves.
constexpr QSize thumbnailSize(192, 108);
constexpr double thumbnailTolerance = 30;

}  // namespace

EditorThumbnails::EditorThumbnails(const EditorModel& editor, std::shared_ptr<EditorVideo> video, ModelTasks& tasks)
    : editor_(editor)
    , video_(std::move(video))
    , tasks_(tasks)
{
}

QImage EditorThumbnails::thumbnail(const QString& key, const double time)
{
    if (const auto found = thumbs_.constFind(key); found != thumbs_.cend())
        return *found;
    if (thumbAsked_.contains(key))
        return {};
    thumbAsked_.insert(key);
    thumbQueue_.push_back({key, time});
    if (!thumbWorker_)
        startThumbWorker();
    return {};
}

void EditorThumbnails::startThumbWorker()
{
    if (!editor_.videoURL())
        return;
    const std::stop_source worker;
    thumbWorker_ = worker;
    makeNextThumb(worker, *editor_.videoURL(), nullptr);
}

void EditorThumbnails::makeNextThumb(const std::stop_source& worker, const QString& path,
                                std::shared_ptr<ThumbnailMaker> maker)
{
    if (worker.stop_requested())
        return;
    if (thumbQueue_.empty() || editor_.videoURL() != path) {
        endThumbWorker(worker);
        return;
    }
    // The newest first: those are the slots now on screen.
    const ThumbRequest request = thumbQueue_.back();
    thumbQueue_.pop_back();
    runOffMain(tasks_, this, [model = QPointer(this), worker, path, request, maker = std::move(maker),
             video = video_]() mutable -> ModelTasks::Continuation {
        if (!maker)
            maker = video->thumbnails(path, thumbnailSize, thumbnailTolerance);
        const QImage picture = maker ? maker->picture(request.time) : QImage();
        return [model, worker, path, request, maker, picture] {
            // Forgotten by resetThumbs: a newer worker may run already.
            if (worker.stop_requested())
                return;
            if (model->editor_.videoURL() != path) {
                // A picture of the previous video; the slot is asked for again.
                model->thumbAsked_.remove(request.key);
                model->endThumbWorker(worker);
                return;
            }
            if (!picture.isNull()) {
                model->thumbs_.insert(request.key, picture);
                emit model->thumbsChanged();
            }
            model->makeNextThumb(worker, path, maker);
        };
    });
}

void EditorThumbnails::endThumbWorker(const std::stop_source& worker)
{
    if (thumbWorker_ != worker)
        return;
    thumbWorker_.reset();
    // Requests left by a worker of another video are made from the open one.
    if (!thumbQueue_.empty())
        startThumbWorker();
}

void EditorThumbnails::resetThumbs()
{
    if (thumbWorker_)
        thumbWorker_->request_stop();
    thumbWorker_.reset();
    thumbQueue_.clear();
    thumbAsked_.clear();
    // Comparing pictures pixel by pixel costs more than a needless repaint.
    if (thumbs_.isEmpty())
        return;
    thumbs_.clear();
    emit thumbsChanged();
}
