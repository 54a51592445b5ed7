#pragma once

#include "ui/editor/panels/panel_editor.h"

class EditorModel;

// The editor's panels on the editor model: every read and operation goes to
// the model, and the model's changes of what the panels read are passed on.
class EditorModelPanels final : public PanelEditor {
    Q_OBJECT

public:
    explicit EditorModelPanels(EditorModel& model, QObject* parent = nullptr);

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
