#pragma once

#include "captions/caption_file.h"

#include <QWidget>

#include <functional>

class CapsuleButton;
class ElidedLabel;
class EditorModel;
class QLabel;
class QMenu;
class QProgressBar;
class SegmentedControl;

// The first row of the editor: the caption file's name, whether it has
// unsaved changes and how far a video export has come, the file commands,
// the buttons that open the panels and the find bar, and the switch between
// Simple and Advanced. It keeps nothing: it shows the model and hands every
// click to its actions.
class EditorTopBar : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> open;
        std::function<void()> save;
        std::function<void(CaptionFile::Format)> saveAs;
        std::function<void()> saveVideo;
        std::function<void()> look;
        std::function<void()> shift;
        std::function<void()> jump;
        std::function<void()> find;
        std::function<void(bool advanced)> setAdvanced;
    };

    EditorTopBar(const EditorModel& model, Actions actions, QWidget* parent = nullptr);

    // Shows the model's title, unsaved flag and export progress, and the
    // buttons of the mode.
    void refresh(bool advanced);

    // "Saving video " and the whole percent, cut toward zero.
    static QString progressText(double fraction);

    CapsuleButton* openButton() const { return open_; }
    CapsuleButton* saveButton() const { return save_; }
    CapsuleButton* saveMenuButton() const { return saveMenuButton_; }
    QMenu* saveMenu() const { return saveMenu_; }
    CapsuleButton* lookButton() const { return look_; }
    CapsuleButton* shiftButton() const { return shift_; }
    CapsuleButton* jumpButton() const { return jump_; }
    CapsuleButton* findButton() const { return find_; }
    SegmentedControl* modeSwitch() const { return mode_; }
    QLabel* badge() const { return badge_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* progressLabel() const { return progressLabel_; }
    ElidedLabel* title() const { return title_; }

private:
    QMenu* makeSaveMenu();

    const EditorModel& model_;
    Actions actions_;
    ElidedLabel* title_;
    QLabel* badge_;
    CapsuleButton* open_;
    CapsuleButton* save_;
    CapsuleButton* saveMenuButton_;
    QMenu* saveMenu_;
    CapsuleButton* look_;
    QProgressBar* progress_;
    QLabel* progressLabel_;
    CapsuleButton* shift_;
    CapsuleButton* jump_;
    CapsuleButton* find_;
    SegmentedControl* mode_;
};
