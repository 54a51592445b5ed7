#pragma once

#include <QWidget>

class AppModel;
class AppNotifications;
class StartCard;

// The start screen: a question and two large cards, one to transcribe a
// video and one to edit captions; both also take dropped files.
class HomeView : public QWidget {
    Q_OBJECT

public:
    HomeView(AppModel& model, AppNotifications& notifications, QWidget* parent = nullptr);

    StartCard* transcribeCard() const { return transcribeCard_; }
    StartCard* editCard() const { return editCard_; }

    // The transcription card's button: the transcription screen first, so it
    // shows also when the user cancels the chooser.
    void chooseVideo();
    // A drop on the transcription card.
    void dropVideo(const QStringList& paths);

private:
    AppModel& model_;
    AppNotifications& notifications_;
    StartCard* transcribeCard_;
    StartCard* editCard_;
};
