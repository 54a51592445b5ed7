#pragma once

#include <QWidget>

class AppModel;
class CapsuleButton;
class QShortcut;

// The buttons that start, pause, resume and stop a transcription run. Which
// of them show, and whether they can be pressed, follows the run's state and
// the readiness of the video and of sign recognition; Space pauses and
// resumes, Ctrl+. stops and Return starts, each only while its button shows
// and can be pressed.
class PlayButtons : public QWidget {
    Q_OBJECT

public:
    explicit PlayButtons(AppModel& model, QWidget* parent = nullptr);

    CapsuleButton* pauseButton() const { return pause_; }
    CapsuleButton* resumeButton() const { return resume_; }
    CapsuleButton* stopButton() const { return stop_; }
    CapsuleButton* finishingButton() const { return finishing_; }
    // The glass one, after a run that left text.
    CapsuleButton* startAgainButton() const { return startAgain_; }
    // The prominent one.
    CapsuleButton* startButton() const { return start_; }

private:
    CapsuleButton* runButton(const QString& title, const QString& symbol);
    QShortcut* shortcut(const QKeySequence& keys, CapsuleButton* button);
    void refresh();

    AppModel& model_;
    CapsuleButton* pause_;
    CapsuleButton* resume_;
    CapsuleButton* stop_;
    CapsuleButton* finishing_;
    CapsuleButton* startAgain_;
    CapsuleButton* start_;
};
