#pragma once

#include "captions/caption_file.h"
#include "ui/editor/caption_box/caption_box.h"
#include "ui/editor/draft_and_panels.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class BoolSetting;
class EditorActions;
class EditorShortcuts;
class SpellCheckHook;
class VideoArea;
class CaptionList;
class EditorModel;
class EditorTopBar;
class FindBar;
class EditorModelPanels;
class Popover;
class QLabel;
class QStackedWidget;
class QUndoStack;
class StyleStore;
class UserDefaults;

// The caption editor screen. It shows one of three faces (the work area
// while a video is open, the loading face while one opens, else the empty
// state with its start card), keeps only view state (the typing, the time
// fields' texts, the find texts, which panels are open) and changes the
// caption document only through the editor model's operations.
//
// Text typed in the caption box is a draft until it is committed: by Return,
// by the focus leaving the box, by choosing another caption, and before
// every save and every command that works on captions. A draft not yet
// committed counts as an unsaved change (hasUnsavedChanges).
class EditorView : public QWidget, public DraftAndPanels {
    Q_OBJECT

public:
    // The keyboard-focus identity of the screen's fields, in reading order.
    enum class Field { text, start, end, length, find, replace };

    // `undoStack` is the window's; the model holds it weakly.
    EditorView(EditorModel& editor, StyleStore& store, QUndoStack& undoStack, UserDefaults& defaults,
               QWidget* parent = nullptr);
    ~EditorView() override;

    // --- Operations the screen's parts and the application call ------------
    void loadDraft();
    // Turns the draft into an edit when it changed and still belongs to the
    // caption it was loaded from.
    void commitDraft() override;
    void focusDraft() override;
    void loadTimes();
    // The model's unsaved changes, or a draft that differs from its caption.
    bool hasUnsavedChanges() const;
    // The save commands, each committing the draft first.
    void save();
    void saveAs(CaptionFile::Format format);
    void saveVideo();
    void openChooser();
    void openDropped(const QList<QUrl>& urls);
    // The panels and the find bar; the shortcuts open them, the buttons toggle.
    void setShowFind(bool show);
    void setShowLook(bool show) override;
    void setShowShift(bool show) override;
    void setShowJump(bool show) override;
    void openFind() override;
    void findNext() override;
    void replaceAll();

    // --- View state, for the screen's parts and tests ----------------------
    std::optional<Field> focus() const;
    QString draft() const;
    std::optional<int> draftID() const { return draftID_; }
    bool advanced() const;
    bool showFind() const { return showFind_; }
    bool showLook() const;
    bool showShift() const;
    bool showJump() const;
    bool showSaveLook() const;

    // The three faces and the sections of the work area.
    QWidget* workArea() const { return workArea_; }
    QWidget* loadingFace() const { return loadingFace_; }
    QWidget* emptyFace() const { return emptyFace_; }
    QWidget* currentFace() const;
    EditorTopBar* topBar() const { return topBar_; }
    CaptionBox* captionBox() const { return captionBox_; }
    CaptionList* captionList() const { return captionList_; }
    FindBar* findBar() const { return findBar_; }
    QLabel* statusLine() const { return status_; }
    QLabel* emptyMessage() const { return emptyMessage_; }
    VideoArea* videoArea() const { return videoArea_; }
    // The place the timing section fills.
    QWidget* timingSlot() const { return timingSlot_; }
    // What the keys and the play buttons do.
    EditorActions& actions() const { return *actions_; }
    EditorShortcuts* shortcuts() const { return shortcuts_.get(); }
    SpellCheckHook* spellCheck() const { return spellCheck_; }

private:
    QWidget* makeLoadingFace();
    QWidget* makeEmptyFace();
    QWidget* makeWorkArea();
    QWidget* makeCaptionColumn();
    void attachReactions();

    // Reactions.
    void showFace();
    void refreshTopBar();
    void refreshStatus();
    void refreshBox();
    void selectionChanged();
    void newAtChanged();
    void linesChanged();
    void linesAtOnceChanged();
    void updateTypingText();
    void focusChanged(QWidget* old, QWidget* now);

    QString trimmedDraft() const;

    // Caption box actions.
    void returnInBox();
    void escapeInBox();
    void deleteInBox();
    void applyTypedTime(CaptionBox::TimeField field);
    void nextTypo();
    void userSelected(std::optional<int> row);
    void countMatches();
    // No field of the screen keeps the keyboard.
    void dropFieldFocus();
    void setAdvanced(bool advanced);
    void toggleFind();
    void toggle(Popover* popover, QWidget* anchor);
    QWidget* popoverAnchor(QWidget* button) const;

    EditorModel& editor_;
    StyleStore& store_;
    QUndoStack& undoStack_;
    BoolSetting* advanced_;
    BoolSetting* atOnce_;
    EditorModelPanels* panelEditor_;
    std::unique_ptr<EditorActions> actions_;
    // Reads the screen's focus and runs its actions: it goes with the
    // screen's own part, before its widgets are taken down.
    std::unique_ptr<EditorShortcuts> shortcuts_;

    // The typing: which line it was loaded from (-1 for a new caption), that
    // caption's first word then, and its text as loaded or last committed.
    std::optional<int> draftID_;
    std::optional<int> draftTarget_;
    QString draftLoaded_;
    // The time fields' texts as last shown.
    QString startText_;
    QString endText_;
    QString lengthText_;
    bool showFind_ = false;

    QStackedWidget* faces_;
    QWidget* workArea_;
    QWidget* loadingFace_;
    QLabel* loadingText_;
    QWidget* emptyFace_;
    QLabel* emptyMessage_;
    EditorTopBar* topBar_;
    VideoArea* videoArea_;
    SpellCheckHook* spellCheck_;
    QWidget* timingSlot_;
    CaptionBox* captionBox_;
    CaptionList* captionList_;
    FindBar* findBar_;
    QLabel* status_;
    Popover* lookPopover_;
    Popover* shiftPopover_;
    Popover* jumpPopover_;
    QPointer<QWidget> saveLookSheet_;
};
