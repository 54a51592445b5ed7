#pragma once

class DraftAndPanels;
class EditorModel;

// What the editor's keys and its play and transport buttons do: a key and
// the button for the same action run the same code here. Times are the
// selected caption's display times; the actions that need a caption do
// nothing without one.
class EditorActions {
public:
    EditorActions(EditorModel& editor, DraftAndPanels& view);

    // Playing.
    void playOrPause();
    void playCaption();
    void playAgain();
    void playBefore();
    void playAfter();
    void playFirstHalf();
    void playLastHalf();
    void playOn();
    void stop();
    void tap();

    // Stepping through the video; negative steps go back.
    void stepFrames(int frames);
    void jumpToKeyframe(int direction);
    void jumpToEdge(int direction);
    void goToStart();
    void goToLastFrame();
    void pageView(int direction);

    // The captions.
    void selectAdjacent(int step);
    void newCaption();
    void typeText();
    void setStartToPlayhead();
    void setEndToPlayhead();
    void startEarlier();
    void endLater();
    void splitAtPlayhead();
    void deleteCaption();
    void zoomToSelection();

    // Panels and finding.
    void showLook();
    void showShift();
    void showJump();
    void find();
    void findNext();

private:
    // Plays [from, until] of the video once.
    void playSpan(double from, double until);

    EditorModel& editor_;
    DraftAndPanels& view_;
};
