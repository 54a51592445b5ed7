#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class EditorModel;
class EditorVideo;
class ModelTasks;
class ThumbnailMaker;

// The timeline's pictures of the video, made one at a time off the main
// thread, the newest request first. Lives on the main thread; `thumbs`
// changes with every picture made.
class EditorThumbnails final : public QObject {
    Q_OBJECT

public:
    // Pictures of the video `editor` has open.
    EditorThumbnails(const EditorModel& editor, std::shared_ptr<EditorVideo> video, ModelTasks& tasks);

    const QHash<QString, QImage>& thumbs() const { return thumbs_; }

    // The picture for the timeline's slot `key`; null while it is being made,
    // after asking for it once.
    QImage thumbnail(const QString& key, double time);
    void startThumbWorker();
    // Forgets every picture and request, as when another video opens.
    void resetThumbs();

signals:
    void thumbsChanged();

private:
    // A thumbnail waiting to be made for the timeline.
    struct ThumbRequest {
        QString key;
        double time = 0;
    };

    void makeNextThumb(const std::stop_source& worker, const QString& path, std::shared_ptr<ThumbnailMaker> maker);
    void endThumbWorker(const std::stop_source& worker);

    const EditorModel& editor_;
    const std::shared_ptr<EditorVideo> video_;
    ModelTasks& tasks_;
    QHash<QString, QImage> thumbs_;
    std::vector<ThumbRequest> thumbQueue_;
    std::optional<std::stop_source> thumbWorker_;
    QSet<QString> thumbAsked_;
};
