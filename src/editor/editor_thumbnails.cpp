#include "editor/editor_thumbnails.h"

#include "editor/editor_model.h"
#include "editor/editor_video.h"
#include "editor/off_main.h"

#include <algorithm>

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

QImage EditorThumbnails::thumbnail(const double step, const long long index)
{
    if (step != level_)
        enterLevel(step);
    if (const auto found = thumbs_.find(index); found != thumbs_.end()) {
        found->used = ++uses_;
        return found->picture;
    }
    if (thumbAsked_.contains(index))
        return {};
    thumbAsked_.insert(index);
    thumbQueue_.push_back({step, index});
    if (thumbQueue_.size() > mostWaiting) {
        thumbAsked_.remove(thumbQueue_.front().index);
        thumbQueue_.pop_front();
    }
    if (!thumbWorker_)
        startThumbWorker();
    return {};
}

void EditorThumbnails::enterLevel(const double step)
{
    // No notice: the timeline that asks shows the new level already, and
    // nothing else shows these pictures. A picture of the old level under
    // way is dropped when it comes.
    level_ = step;
    thumbs_.clear();
    bytes_ = 0;
    thumbQueue_.clear();
    thumbAsked_.clear();
}

void EditorThumbnails::keep(const long long index, const QImage& picture)
{
    thumbs_.insert(index, {picture, ++uses_});
    bytes_ += picture.sizeInBytes();
    while (bytes_ > mostBytes && thumbs_.size() > 1) {
        const auto oldest = std::min_element(thumbs_.begin(), thumbs_.end(),
                                             [](const Kept& a, const Kept& b) { return a.used < b.used; });
        bytes_ -= oldest->picture.sizeInBytes();
        thumbAsked_.remove(oldest.key());
        thumbs_.erase(oldest);
    }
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
        const QImage picture = maker ? maker->picture(double(request.index) * request.step) : QImage();
        return [model, worker, path, request, maker, picture] {
            // Forgotten by resetThumbs: a newer worker may run already.
            if (worker.stop_requested())
                return;
            // A picture of a level no longer shown was forgotten with it.
            const bool shownLevel = request.step == model->level_;
            if (model->editor_.videoURL() != path) {
                // A picture of the previous video; the slot is asked for again.
                if (shownLevel)
                    model->thumbAsked_.remove(request.index);
                model->endThumbWorker(worker);
                return;
            }
            if (!picture.isNull() && shownLevel) {
                model->keep(request.index, picture);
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
    bytes_ = 0;
    emit thumbsChanged();
}
