#pragma once

#include "ui/editor/panels/panel_editor.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class SegmentedControl;

// Moves the times of all captions, of the selected one and those after it,
// or of the selected one alone, earlier or later by a typed number of
// seconds or by a quick amount. Each shift is one undo step of the model;
// the panel stays open for the next one.
class ShiftTimesPanel : public QWidget {
    Q_OBJECT

public:
    explicit ShiftTimesPanel(PanelEditor& editor, QWidget* parent = nullptr);

    // Shifts by the typed amount in the chosen direction; nothing when the
    // amount is not a number.
    void shift();
    void quickShift(double seconds);

    QLineEdit* amountField() const { return amount_; }
    QComboBox* scopePicker() const { return scope_; }
    SegmentedControl* directionPicker() const { return later_; }

private:
    PanelEditor::ShiftScope scope() const;

    PanelEditor& editor_;
    QComboBox* scope_;
    QLineEdit* amount_;
    SegmentedControl* later_;
};
