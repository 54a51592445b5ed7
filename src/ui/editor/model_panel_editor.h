#pragma once

#include "ui/editor/panel_editor.h"

class EditorModel;

// The editor model as the panels see it: their reads and operations passed
// through to the model, and `changed` after any change of what they read.
class ModelPanelEditor final : public PanelEditor {
    Q_OBJECT

public:
    explicit ModelPanelEditor(EditorModel& model, QObject* parent = nullptr);

    const Captions& captions() const override;
    const std::vector<Captions::Line>& lines() const override;
    double playhead() const override;
    std::optional<int> splitting() const override;
    int splitAt() const override;
    std::optional<double> splitTime() const override;

    void setPosition(const QString& actionName, Captions::Position position, std::optional<double> height) override;
    void shiftTimes(ShiftScope scope, double seconds) override;
    void seek(double time) override;
    void setSplitting(std::optional<int> caption) override;
    void setSplitAt(int word) override;
    void finishSplit(int caption, int word) override;

private:
    EditorModel& model_;
};
