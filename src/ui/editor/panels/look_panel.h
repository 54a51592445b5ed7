#pragma once

#include "ui/editor/panels/panel_editor.h"

#include <QWidget>

#include <functional>
#include <vector>

class ColorWell;
class PresetTile;
class QComboBox;
class QLabel;
class QSlider;
class SegmentedControl;
class StyleStore;
class Toggle;

// Where the user chooses how captions look: a ready-made look, the colours,
// the size, the lines at once with roll-up, and where captions sit. It edits
// the shared style at once (changes are not undo steps); only the place is a
// change of the document and goes through the editor model. With the two
// callbacks it is the sheet shown before a captioned video is saved.
class LookPanel : public QWidget {
    Q_OBJECT

public:
    LookPanel(StyleStore& store, PanelEditor& editor, std::function<void()> onSave = {},
              std::function<void()> onCancel = {}, QWidget* parent = nullptr);

    const std::vector<PresetTile*>& tiles() const { return tiles_; }
    ColorWell* textWell() const { return textWell_; }
    ColorWell* boxWell() const { return boxWell_; }
    QSlider* sizeSlider() const { return size_; }
    QComboBox* linesPicker() const { return lines_; }
    Toggle* rollToggle() const { return roll_; }
    SegmentedControl* placePicker() const { return place_; }

private:
    void addRows(class QVBoxLayout* stack);
    void refresh();
    void changeStyle(const std::function<void(CaptionStyle&)>& change);
    void choosePlace(int index);

    StyleStore& store_;
    PanelEditor& editor_;
    std::vector<PresetTile*> tiles_;
    ColorWell* textWell_ = nullptr;
    ColorWell* boxWell_ = nullptr;
    QSlider* size_ = nullptr;
    QLabel* sizeText_ = nullptr;
    QComboBox* lines_ = nullptr;
    Toggle* roll_ = nullptr;
    SegmentedControl* place_ = nullptr;
};
