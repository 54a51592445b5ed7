#pragma once

#include <QWidget>

class CapsuleButton;
class EditorActions;
class EditorModel;
class QLabel;
class Spinner;

// The row under the video: play or pause and play caption, in Advanced mode
// also play again, stop and the frame steps; the clock; while playback
// starts a loading hint, else in Advanced mode how far the playhead is from
// the selected caption's edges. The buttons run the keys' actions.
class TransportBar : public QWidget {
    Q_OBJECT

public:
    TransportBar(EditorModel& editor, EditorActions& actions, QWidget* parent = nullptr);

    void refresh(bool advanced);

    CapsuleButton* playButton() const { return play_; }
    CapsuleButton* playCaptionButton() const { return playCaption_; }
    CapsuleButton* playAgainButton() const { return playAgain_; }
    CapsuleButton* stopButton() const { return stop_; }
    CapsuleButton* backButton() const { return back_; }
    CapsuleButton* forwardButton() const { return forward_; }
    QLabel* clock() const { return clock_; }
    QLabel* loadingHint() const { return loading_; }
    QLabel* distances() const { return distances_; }

private:
    CapsuleButton* transportButton(const QString& symbol, const QString& help);

    EditorModel& editor_;
    CapsuleButton* play_;
    CapsuleButton* playCaption_;
    CapsuleButton* playAgain_;
    CapsuleButton* stop_;
    CapsuleButton* back_;
    CapsuleButton* forward_;
    QLabel* clock_;
    Spinner* spinner_;
    QLabel* loading_;
    QLabel* distances_;
};
