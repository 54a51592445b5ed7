#include "editor/editor_document.h"

#include "editor/editor_model.h"

#include "editor/captions_difference.h"
#include "editor/editor_undo_step.h"
#include "editor/line_layout.h"

#include <QScopeGuard>
#include <QUndoStack>

namespace {

// What changes when the difference turns `current` into another document.
std::optional<WordChange> wordChange(const CaptionsDifference& difference, const Captions& current)
{
    if (difference.settingsDiffer())
        return std::nullopt;
    return WordChange{difference.sharedAtStart(), difference.sharedAtEnd(), current.wordCount()};
}

}  // namespace

void EditorDocument::setUndoStack(QUndoStack* stack)
{
    if (stack == undoStack_)
        return;
    undoStack_ = stack;
    ++stackGeneration_;
}

void EditorDocument::apply(const QString& action, const std::function<void(Captions&)>& change)
{
    // The change is made on the taps of a running tap-along.
    if (editor_.tapAlong())
        editor_.stop();
    Captions document = captions_;
    change(document);
    apply(action, std::move(document));
}

void EditorDocument::apply(const QString& action, Captions document)
{
    // A change made from a reaction to an undo or redo would slip in between
    // the documents of the stack's steps.
    if (restoring_)
        return;
    if (editor_.tapAlong())
        document = afterTapAlong(std::move(document));
    CaptionsDifference back = CaptionsDifference::between(document, captions_);
    if (back.isEmpty())
        return;
    keepDragSoFar();
    const std::optional<int> selected = editor_.selection();
    const std::vector<Captions::Line> oldLines = lines_;
    const std::optional<WordChange> change = wordChange(back, captions_);
    captions_ = std::move(document);
    captionsReplaced(change);
    setDirty(true);
    registerStep(action, std::move(back), selected, oldLines);
    editor_.clampSelection();
}

void EditorDocument::registerStep(const QString& action, CaptionsDifference back, const std::optional<int> selected,
                               const std::vector<Captions::Line>& oldLines)
{
    logEdit(action, selected, oldLines, lines_);
    if (!undoStack_)
        return;
    auto step = std::make_unique<UndoStep>(*this, action, std::move(back));
    if (stepGroupDepth_ > 0)
        groupedSteps_.push_back(std::move(step));
    else
        undoStack_->push(step.release());
}

bool EditorDocument::keepAsStep(const QString& action, const Captions& before)
{
    CaptionsDifference back = CaptionsDifference::between(captions_, before);
    if (back.isEmpty())
        return false;
    setDirty(true);
    // Such a change, like moving the captions on the video, changes no line.
    registerStep(action, std::move(back), editor_.selection(), lines_);
    return true;
}

void EditorDocument::keepDragSoFar()
{
    // A drag of the captions on the video changes the document without a
    // step until it ends. An edit made meanwhile comes after the drag so far,
    // whose step comes first; the drag goes on from the edited document as a
    // step of its own.
    editor_.edits().endMoveCaptions();
}

void EditorDocument::asOneStep(const std::function<void()>& actions)
{
    // Outside the group: the drag so far is not a part of the user's action.
    if (stepGroupDepth_ == 0)
        keepDragSoFar();
    ++stepGroupDepth_;
    const auto close = qScopeGuard([this] {
        if (--stepGroupDepth_ > 0 || groupedSteps_.empty())
            return;
        std::vector<std::unique_ptr<UndoStep>> steps = std::move(groupedSteps_);
        groupedSteps_.clear();
        if (!undoStack_)
            return;
        if (steps.size() == 1) {
            undoStack_->push(steps.front().release());
            return;
        }
        undoStack_->beginMacro(steps.back()->text());
        for (std::unique_ptr<UndoStep>& step : steps)
            undoStack_->push(step.release());
        undoStack_->endMacro();
    });
    actions();
}

void EditorDocument::restore(UndoStep& step, const bool undoing)
{
    if (replaying_)
        return;
    if (passedSteps_) {
        // The steps of a group are undone or redone in one move of the stack.
        PassedSteps& passed = *passedSteps_;
        const int place = placeOnStack(step);
        if (place != passed.lastPlace || undoing != passed.undoing.back()) {
            passed.lastPlace = place;
            passed.undoing.push_back(undoing);
        }
        return;
    }
    // Tap-along would otherwise replace the document when it ends, undoing
    // the step again. Ended first, as by the window's Undo, its taps become
    // a step of their own, and the undo takes back exactly those. A drag of
    // the captions on the video under way is a change without a step alike.
    std::optional<Captions> taps;
    if (std::optional<TapAlong> tapped = editor_.tapAlong()) {
        editor_.setTapAlong(std::nullopt);
        editor_.stop();
        if (tapped->next > 0)
            taps = std::move(tapped->work);
    }
    if (taps || editor_.edits().movingCaptions()) {
        const int place = placeOnStack(step);
        if (place >= 0) {
            passedSteps_ = PassedSteps{&step, undoing ? place + 1 : place, place, {undoing}, std::move(taps)};
            QMetaObject::invokeMethod(this, &EditorDocument::replayPassedSteps, Qt::QueuedConnection);
            return;
        }
    }
    // A step of a stack handed over earlier, or one whose document was
    // replaced without a step, would rebuild a document nobody had.
    if (!step.madeFor(*this) || !step.difference().fits(captions_)) {
        step.setObsolete(true);
        return;
    }
    restoring_ = true;
    const auto restored = qScopeGuard([this] { restoring_ = false; });
    const std::vector<Captions::Line> oldLines = lines_;
    const std::optional<WordChange> change = wordChange(step.difference(), captions_);
    step.difference().swap(captions_);
    captionsReplaced(change);
    logEdit(QStringLiteral("Undo/Redo ") + step.text(), editor_.selection(), oldLines, lines_);
    setDirty(true);
    editor_.clampSelection();
}

void EditorDocument::replayPassedSteps()
{
    if (!passedSteps_)
        return;
    PassedSteps passed = *std::exchange(passedSteps_, std::nullopt);
    if (!undoStack_)
        return;
    {
        replaying_ = true;
        const auto replayed = qScopeGuard([this] { replaying_ = false; });
        undoStack_->setIndex(passed.index);
    }
    // Without a change from the drag or the taps the undos take back the
    // steps themselves.
    keepDragSoFar();
    if (passed.taps)
        commitTaps(std::move(*passed.taps));
    for (const bool undoing : passed.undoing) {
        if (undoing)
            undoStack_->undo();
        else
            undoStack_->redo();
    }
}

int EditorDocument::placeOnStack(const UndoStep& step) const
{
    for (int i = 0; undoStack_ && i < undoStack_->count(); ++i) {
        const QUndoCommand* command = undoStack_->command(i);
        if (command == &step)
            return i;
        for (int k = 0; k < command->childCount(); ++k) {
            if (command->child(k) == &step)
                return i;
        }
    }
    return -1;
}
