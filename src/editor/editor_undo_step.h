#pragma once

#include "editor/captions_difference.h"
#include "editor/editor_document.h"

#include <QPointer>
#include <QUndoCommand>

#include <utility>

// One step on the window's undo stack. Undo and redo alike swap the step's
// document in and keep the one it replaced, so the step alternates between
// the two documents.
class EditorDocument::UndoStep final : public QUndoCommand {
public:
    UndoStep(EditorDocument& model, const QString& action, CaptionsDifference difference)
        : QUndoCommand(action)
        , model_(&model)
        , generation_(model.stackGeneration_)
        , difference_(std::move(difference))
    {
    }

    // The stack runs redo() when the step is pushed, after the change was made.
    void redo() override
    {
        if (std::exchange(pushed_, false))
            return;
        swap(false);
    }
    void undo() override { swap(true); }
    ~UndoStep() override
    {
        if (model_ && model_->passedSteps_ && model_->passedSteps_->first == this)
            model_->passedSteps_.reset();
    }

    CaptionsDifference& difference() { return difference_; }
    bool madeFor(const EditorDocument& model) const { return generation_ == model.stackGeneration_; }

private:
    void swap(const bool undoing)
    {
        if (model_)
            model_->restore(*this, undoing);
    }

    const QPointer<EditorDocument> model_;
    const quint64 generation_;
    CaptionsDifference difference_;
    bool pushed_ = true;
};
