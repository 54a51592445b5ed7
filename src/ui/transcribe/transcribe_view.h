#pragma once

#include <QWidget>

class AppModel;
class CapsuleButton;
class EditorModel;
class GlassCard;
class NextSteps;
class PlayButtons;
class QLabel;
class QStackedWidget;
class SaveMenu;
class StartCard;
class UserDefaults;

// The screen of the transcription mode. With no video opened and none being
// opened it shows one card inviting the user to choose or drop a video, and
// under it why the last opening failed. Otherwise it shows the video column
// (the stage, the part chooser, the status line and the control bar) beside
// the side column (the step guide until there is something to read, then the
// transcript panel). Everything it shows is read from the transcription
// model; every action is one of the model's operations.
class TranscribeView : public QWidget {
    Q_OBJECT

public:
    TranscribeView(AppModel& model, EditorModel& editor, UserDefaults& defaults, QWidget* parent = nullptr);

    // The empty face.
    QWidget* emptyFace() const { return emptyFace_; }
    StartCard* startCard() const { return startCard_; }
    QLabel* failureLine() const { return failureLine_; }

    // The working face and its places.
    QWidget* workingFace() const { return workingFace_; }
    QWidget* videoStage() const { return videoStage_; }
    QWidget* timeline() const { return timeline_; }
    QLabel* statusLine() const { return statusLine_; }
    GlassCard* controlBar() const { return controlBar_; }
    PlayButtons* playButtons() const { return playButtons_; }
    CapsuleButton* otherVideoButton() const { return otherVideo_; }
    SaveMenu* saveMenu() const { return saveMenu_; }
    QWidget* settingsButtonSlot() const { return settingsButtonSlot_; }
    NextSteps* nextSteps() const { return nextSteps_; }
    QWidget* transcriptPanel() const { return transcriptPanel_; }

private:
    QWidget* makeEmptyFace();
    QWidget* makeWorkingFace(EditorModel& editor, UserDefaults& defaults);
    QWidget* makeControlBar();
    void dropOnCard(const QStringList& paths);
    void refresh();

    AppModel& model_;

    QStackedWidget* faces_;
    QWidget* emptyFace_;
    StartCard* startCard_;
    QLabel* failureLine_;
    QWidget* workingFace_;
    QWidget* videoStage_;
    QWidget* timeline_;
    QLabel* statusLine_;
    GlassCard* controlBar_;
    PlayButtons* playButtons_;
    CapsuleButton* otherVideo_;
    SaveMenu* saveMenu_;
    QWidget* settingsButtonSlot_;
    QStackedWidget* sideColumn_;
    NextSteps* nextSteps_;
    QWidget* transcriptPanel_;
};
