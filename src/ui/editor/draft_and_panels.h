#pragma once

// What the editor's actions ask of the screen that holds the typing and the
// panels. The actions stand below the screen that owns them and reach it only
// through this.
class DraftAndPanels {
public:
    // Turns the typed draft into an edit when it changed.
    virtual void commitDraft() = 0;
    // Puts the keyboard in the caption's text box.
    virtual void focusDraft() = 0;
    virtual void setShowLook(bool show) = 0;
    virtual void setShowShift(bool show) = 0;
    virtual void setShowJump(bool show) = 0;
    // Opens the find bar with the keyboard in its find field.
    virtual void openFind() = 0;
    virtual void findNext() = 0;

protected:
    ~DraftAndPanels() = default;
};
