#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <stop_token>

class EditorModel;
class EditorVideo;
class ModelTasks;
class ThumbnailMaker;

// The timeline's pictures of the video, made one at a time off the main
// thread, the newest request first. Lives on the main thread;
// thumbsChanged comes with every picture made.
//
// The timeline's strip shows the slots of one zoom level at a time: slot k
// of the level whose slots lie `step` seconds apart stands for the time
// k × step. Only that level's pictures are kept, and of those only as many
// as fit in `mostBytes`, the ones asked for least recently going first, so
// that zooming and scrolling through a long video holds no more than a
// few screens of pictures.
class EditorThumbnails final : public QObject {
    Q_OBJECT

public:
    // Some 300 pictures of the largest size: several times the slots the
    // widest screen shows at once, so that those never push one another out
    // (each one pushed out would be made again at the next paint).
    static constexpr qsizetype mostBytes = 24 * 1024 * 1024;
    // Slots waiting to be made. Past this many the oldest request is
    // dropped: its slot has long left the screen, and is asked for again
    // if it comes back.
    static constexpr std::size_t mostWaiting = 128;

    // Pictures of the video `editor` has open.
    EditorThumbnails(const EditorModel& editor, std::shared_ptr<EditorVideo> video, ModelTasks& tasks);

    // The picture for slot `index` of the level `step`; null while it is
    // being made, after asking for it once. Asking for another level than
    // the last forgets the last one's pictures and requests.
    QImage thumbnail(double step, long long index);
    // What is kept: pictures of the level last asked for, and their bytes.
    qsizetype thumbCount() const { return thumbs_.size(); }
    qsizetype thumbBytes() const { return bytes_; }
    bool hasThumb(double step, long long index) const { return step == level_ && thumbs_.contains(index); }
    qsizetype waitingCount() const { return qsizetype(thumbQueue_.size()); }

    void startThumbWorker();
    // Forgets every picture and request, as when another video opens.
    void resetThumbs();

signals:
    void thumbsChanged();

private:
    // A thumbnail waiting to be made for the timeline.
    struct ThumbRequest {
        double step = 1;
        long long index = 0;
    };
    // A picture made, with the moment it was last asked for.
    struct Kept {
        QImage picture;
        quint64 used = 0;
    };

    void enterLevel(double step);
    void keep(long long index, const QImage& picture);
    void makeNextThumb(const std::stop_source& worker, const QString& path, std::shared_ptr<ThumbnailMaker> maker);
    void endThumbWorker(const std::stop_source& worker);

    const EditorModel& editor_;
    const std::shared_ptr<EditorVideo> video_;
    ModelTasks& tasks_;
    // The step of the level whose pictures are kept; 0 before any.
    double level_ = 0;
    QHash<long long, Kept> thumbs_;
    qsizetype bytes_ = 0;
    // Counts the requests, to order the pictures by their last use.
    quint64 uses_ = 0;
    std::deque<ThumbRequest> thumbQueue_;
    std::optional<std::stop_source> thumbWorker_;
    QSet<long long> thumbAsked_;
};
