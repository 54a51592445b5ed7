#pragma once

#include <QObject>

class EditorModel;

// The part of the video the timeline shows. Lives on the main thread; every
// published field has a change signal, emitted on real changes only.
class EditorTimelineWindow final : public QObject {
    Q_OBJECT

public:
    // Keeps the window inside the video `editor` has open.
    explicit EditorTimelineWindow(const EditorModel& editor);

    double viewStart() const { return viewStart_; }
    double span() const { return span_; }

    // The timeline keeps the start inside the video.
    void setViewStart(double start);
    void setSpan(double span);
    // Moves the window by a third of its width.
    void pageView(int direction);
    // Centres the selected caption, a little wider than it.
    void zoomToSelection();

signals:
    void viewStartChanged();
    void spanChanged();

private:
    const EditorModel& editor_;
    double viewStart_ = 0;
    double span_ = 30.0;
};
