/*
 * Lets a panel read and change the editor model through the PanelEditor interface, keeping no
 * state of its own: reads and commands go straight to the model. Several of the model's signals
 * come out as the one signal changed(), which doesn't tell what changed, so a listener has to read
 * again what it shows.
 */
#include "ui/editor/model_panel_editor.h"

#include "editor/editor_model.h"

// Only a reference is kept, so the model must outlive this object.
ModelPanelEditor::ModelPanelEditor(EditorModel& model, QObject* parent)
    : PanelEditor(parent)
    , model_(model)
{
    for (const auto signal : {&EditorModel::captionsChanged, &EditorModel::linesChanged, &EditorModel::playheadChanged,
                              &EditorModel::splittingChanged, &EditorModel::splitAtChanged,
                              &EditorModel::splitTimeChanged})
        connect(&model, signal, this, &PanelEditor::changed);
}

const Captions& ModelPanelEditor::captions() const { return model_.captions(); }
const std::vector<Captions::Line>& ModelPanelEditor::lines() const { return model_.lines(); }
double ModelPanelEditor::playhead() const { return model_.playhead(); }
std::optional<int> ModelPanelEditor::splitting() const { return model_.splitting(); }
int ModelPanelEditor::splitAt() const { return model_.splitAt(); }
std::optional<double> ModelPanelEditor::splitTime() const { return model_.splitTime(); }

void ModelPanelEditor::setPosition(const QString& actionName, Captions::Position position, std::optional<double> height)
{
    model_.setPosition(actionName, position, height);
}

// The scope is converted by its number, so adding or moving one in either enum alone would shift
// the wrong captions without an error.
void ModelPanelEditor::shiftTimes(ShiftScope scope, double seconds)
{
    // Both list the scopes in the same order.
    model_.shiftTimes(EditorModel::ShiftScope(int(scope)), seconds);
}

void ModelPanelEditor::seek(double time) { model_.seek(time); }
void ModelPanelEditor::setSplitting(std::optional<int> caption) { model_.setSplitting(caption); }
void ModelPanelEditor::setSplitAt(int word) { model_.setSplitAt(word); }
void ModelPanelEditor::finishSplit(int caption, int word) { model_.finishSplit(caption, word); }
