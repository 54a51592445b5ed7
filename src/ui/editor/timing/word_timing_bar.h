#pragma once

#include <QWidget>

#include <functional>

class CapsuleButton;
class CaptionActions;
class EditorModel;
class QHBoxLayout;
class StyleStore;

// The word row under the timeline: tap-along while it runs, the picked
// word units' commands, the word-timing commands, or the caption actions
// with a note, whichever first fits the model's state. It is built afresh
// from the model when what it shows changes; otherwise its controls are
// brought up to date where they are.
class WordTimingBar : public QWidget {
    Q_OBJECT

public:
    enum class State { tapping, nothingSelected, picked, wordTiming, captions };

    WordTimingBar(EditorModel& editor, StyleStore& styles, std::function<void()> commitDraft,
                  QWidget* parent = nullptr);

    State state() const { return state_; }
    void refresh();
    // The button with that label (or whose label starts so), for tests.
    CapsuleButton* button(const QString& label) const;

private:
    State currentState() const;
    // What the row's controls are built from, apart from what they enable.
    QString shownKey() const;
    CapsuleButton* addButton(const QString& label, const QString& symbol, const QString& help = {});
    void addNote(const QString& text, int size);
    void addCaptionActions();
    QString tapLabel() const;

    EditorModel& editor_;
    StyleStore& styles_;
    std::function<void()> commitDraft_;
    QHBoxLayout* row_;
    State state_ = State::nothingSelected;
    QString builtKey_;
    CaptionActions* actions_ = nullptr;
};
