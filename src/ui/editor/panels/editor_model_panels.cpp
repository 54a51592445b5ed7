/*
 * Joins the panels to the editor model without keeping any state of its own. Reads and edits are
 * handed on at once to the document, the playback, the edits or the model itself. In the other
 * direction, six signals from three of those objects are merged into the single `changed`, so a
 * panel has one signal to follow and reads again whatever it shows.
 */
#include "ui/editor/panels/editor_model_panels.h"

#include "editor/editor_model.h"

// Only a reference to the model is kept, so the model must outlive this object.
EditorModelPanels::EditorModelPanels(EditorModel& model, QObject* parent)
    : PanelEditor(parent)
    , model_(model)
{
    for (const auto signal : {&EditorDocument::captionsChanged, &EditorDocument::linesChanged})
        connect(&model_.document(), signal, this, &PanelEditor::changed);
    for (const auto signal :
         {&EditorModel::splittingChanged, &EditorModel::splitAtChanged, &EditorModel::splitTimeChanged})
        connect(&model_, signal, this, &PanelEditor::changed);
    // This makes `changed` frequent during playback, so whatever follows it should stay cheap.
    connect(&model_.playback(), &EditorPlayback::playheadChanged, this, &PanelEditor::changed);
}

const Captions& EditorModelPanels::captions() const
{
    return model_.document().captions();
}

const std::vector<Captions::Line>& EditorModelPanels::lines() const
{
    return model_.document().lines();
}

double EditorModelPanels::playhead() const
{
    return model_.playback().playhead();
}

std::optional<int> EditorModelPanels::splitting() const
{
    return model_.splitting();
}

int EditorModelPanels::splitAt() const
{
    return model_.splitAt();
}

std::optional<double> EditorModelPanels::splitTime() const
{
    return model_.splitTime();
}

void EditorModelPanels::setPosition(const QString& actionName, Captions::Position position,
                                    std::optional<double> height)
{
    model_.edits().setPosition(actionName, position, height);
}

void EditorModelPanels::shiftTimes(ShiftScope scope, double seconds)
{
    model_.edits().shiftTimes(scope, seconds);
}

void EditorModelPanels::seek(double time)
{
    model_.playback().seek(time);
}

void EditorModelPanels::setSplitting(std::optional<int> caption)
{
    model_.setSplitting(caption);
}

void EditorModelPanels::setSplitAt(int word)
{
    model_.setSplitAt(word);
}

void EditorModelPanels::finishSplit(int caption, int word)
{
    model_.edits().finishSplit(caption, word);
}
