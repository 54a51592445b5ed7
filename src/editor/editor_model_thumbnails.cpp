#include "editor/editor_model.h"

namespace {

// Timeline pictures fit inside this size and may be taken this far from the
// slot's time, so that the nearest key frame serves.
constexpr QSize thumbnailSize(192, 108);
constexpr double thumbnailTolerance = 30;

}  // namespace

QImage EditorModel::thumbnail(const QString& key, const double time)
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

void EditorModel::startThumbWorker()
{
    if (!videoURL_)
        return;
    const std::stop_source worker;
    thumbWorker_ = worker;
    makeNextThumb(worker, *videoURL_, nullptr);
}

void EditorModel::makeNextThumb(const std::stop_source& worker, const QString& path,
                                std::shared_ptr<ThumbnailMaker> maker)
{
    if (worker.stop_requested())
        return;
    if (thumbQueue_.empty() || videoURL_ != path) {
        endThumbWorker(worker);
        return;
    }
    // The newest first: those are the slots now on screen.
    const ThumbRequest request = thumbQueue_.back();
    thumbQueue_.pop_back();
    offMain([model = QPointer(this), worker, path, request, maker = std::move(maker),
             video = ports_.video]() mutable -> ModelTasks::Continuation {
        if (!maker)
            maker = video->thumbnails(path, thumbnailSize, thumbnailTolerance);
        const QImage picture = maker ? maker->picture(request.time) : QImage();
        return [model, worker, path, request, maker, picture] {
            // Forgotten by resetThumbs: a newer worker may run already.
            if (worker.stop_requested())
                return;
            if (model->videoURL_ != path) {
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

void EditorModel::endThumbWorker(const std::stop_source& worker)
{
    if (thumbWorker_ != worker)
        return;
    thumbWorker_.reset();
    // Requests left by a worker of another video are made from the open one.
    if (!thumbQueue_.empty())
        startThumbWorker();
}
