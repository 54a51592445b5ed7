#pragma once

#include <QWidget>

class AppModel;
class CapsuleButton;
class QLabel;

// The part chooser under the video stage: a track of the video's length with
// the chosen part, the run's progress and the playhead, which a press or a
// drag moves; the playhead and part texts; and "Start here", "End here" and
// "Whole video", which choose the part a run transcribes.
class Timeline : public QWidget {
    Q_OBJECT

public:
    explicit Timeline(AppModel& model, QWidget* parent = nullptr);

    QWidget* track() const;
    QLabel* positionText() const { return position_; }
    QLabel* rangeText() const { return range_; }
    CapsuleButton* startHere() const { return startHere_; }
    CapsuleButton* endHere() const { return endHere_; }
    CapsuleButton* wholeVideo() const { return wholeVideo_; }

private:
    class Track;

    void refresh();
    bool partChosen() const;

    AppModel& model_;
    Track* track_;
    QLabel* position_;
    QLabel* range_;
    CapsuleButton* startHere_;
    CapsuleButton* endHere_;
    CapsuleButton* wholeVideo_;
};
