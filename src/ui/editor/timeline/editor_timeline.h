#pragma once

#include <QWidget>

class BoolSetting;
class CapsuleButton;
class EditorModel;
class QLabel;
class QSlider;
class StyleStore;
class TimelineLanes;

// The editor's zoomable time strip: a header with the zoom buttons, the
// text telling how much time is shown and a slider that moves the window,
// over the lanes. The window is the model's; the timeline moves it by its
// controls and by three reactions, which run in this order after any one
// change: a new duration starts the window afresh, a new selection brings
// the selected caption into view, a moved playhead pages the window to it.
class EditorTimeline : public QWidget {
    Q_OBJECT

public:
    // `atOnce` is the lines-at-once setting: the word marks depend on it.
    EditorTimeline(EditorModel& editor, StyleStore& styles, BoolSetting& atOnce, QWidget* parent = nullptr);

    TimelineLanes* lanes() const { return lanes_; }
    CapsuleButton* zoomOutButton() const { return zoomOut_; }
    CapsuleButton* zoomInButton() const { return zoomIn_; }
    QLabel* spanText() const { return spanText_; }
    QSlider* slider() const { return slider_; }

    // Zooms by `factor` around the playhead (or the window's middle).
    void zoom(double factor);
    // The reactions.
    void resetView();
    void revealSelection();
    void followPlayhead();

private:
    void refreshHeader();
    void sliderMoved(int value);

    EditorModel& editor_;
    CapsuleButton* zoomOut_;
    CapsuleButton* zoomIn_;
    QLabel* spanText_;
    QSlider* slider_;
    TimelineLanes* lanes_;
};
