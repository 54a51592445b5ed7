#pragma once

#include "captions/captions.h"

#include <QWidget>

#include <functional>
#include <optional>

class CaptionTextEdit;
class CapsuleButton;
class EditorModel;
class QLabel;
class QLineEdit;
class QMenu;
class StyleStore;

// The caption card's content: the time fields (or the time of a new
// caption), the text box, the key hint and the details row with "Next typo",
// the signer menu and the colour menu. It keeps nothing between refreshes;
// the typing belongs to the editor screen, which it calls for the actions
// that touch the typing.
class CaptionBox : public QWidget {
    Q_OBJECT

public:
    enum class TimeField { start, end, length };

    struct Actions {
        // Return in a time field.
        std::function<void(TimeField)> applyTime;
        std::function<void()> nextTypo;
    };

    // What the box shows, read from the model and the screen's state.
    struct State {
        std::optional<double> newAt;
        std::optional<Captions::Line> line;
        bool advanced = false;
    };

    CaptionBox(EditorModel& editor, const StyleStore& store, Actions actions, QWidget* parent = nullptr);

    void refresh(const State& state);
    // The spelling answers may have changed.
    void refreshTypos();

    CaptionTextEdit* textBox() const { return text_; }
    QLineEdit* field(TimeField field) const;
    QLabel* newCaptionLabel() const { return newLabel_; }
    QLabel* charsLabel() const { return chars_; }
    QLabel* keyHint() const { return hint_; }
    CapsuleButton* nextTypoButton() const { return nextTypo_; }
    CapsuleButton* signerButton() const { return signer_; }
    CapsuleButton* colorButton() const { return color_; }

    // The menus as they are built on each opening.
    QMenu* makeSignerMenu();
    QMenu* makeColorMenu();

private:
    QWidget* makeTimeRow();
    QWidget* makeDetailsRow();
    void setCaptionColor(const std::optional<QString>& hex);

    EditorModel& editor_;
    const StyleStore& store_;
    Actions actions_;
    State state_;
    QWidget* timeRow_;
    QLabel* newLabel_;
    QWidget* fieldsRow_;
    QLineEdit* start_;
    QLineEdit* end_;
    QLineEdit* length_;
    QLabel* chars_;
    CaptionTextEdit* text_;
    QLabel* hint_;
    CapsuleButton* nextTypo_;
    CapsuleButton* signer_;
    CapsuleButton* color_;
};
