/*
 * Carries out the editor's actions by passing them on to the part of the model that does the work,
 * or to the view for the typed draft and the panels. The class keeps no state besides its two
 * references, so both objects must outlive it. Actions on a caption read the selection afresh at
 * each call and do nothing when it is empty. Edits at the playhead commit the typed draft first,
 * and both run inside one document step.
 */
#include "ui/editor/editor_actions.h"

#include "editor/editor_model.h"
#include "ui/editor/draft_and_panels.h"

#include <algorithm>

namespace {

// What the "hear" keys play around a caption's edges.
constexpr double halfSecond = 0.5;

}  // namespace

EditorActions::EditorActions(EditorModel& editor, DraftAndPanels& view)
    : editor_(editor)
    , view_(view)
{
}

// --- Playing -------------------------------------------------------------------

void EditorActions::playOrPause()
{
    // Starting passes neither a start nor an end, so no caption edge bounds this play. Stopping
    // goes through the model, as in stop().
    if (editor_.playback().playing())
        editor_.stop();
    else
        editor_.playback().play(std::nullopt, std::nullopt, 1);
}

void EditorActions::playCaption()
{
    editor_.playback().togglePlay();
}

void EditorActions::playAgain()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line)
        return;
    // The caption's times are cut to the video: in a 10 s video, a caption from -0.2 to 10.4 plays
    // from 0 to 10.
    editor_.playback().play(std::max(line->start, 0.0), std::min(line->end, editor_.duration()), 1);
    editor_.playback().setPlayingCaption(true);
}

void EditorActions::playBefore()
{
    // A caption starting at 12 plays 11.5 to 12, and one starting at 0.3 plays 0 to 0.3.
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        playSpan(std::max(line->start - halfSecond, 0.0), line->start);
}

void EditorActions::playAfter()
{
    // The duration caps the span: with an end at 9.8 in a 10 s video, 9.8 to 10 plays.
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        playSpan(line->end, std::min(line->end + halfSecond, editor_.duration()));
}

void EditorActions::playFirstHalf()
{
    // A caption shorter than half a second plays to its own end and no further.
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        playSpan(line->start, std::min(line->start + halfSecond, line->end));
}

void EditorActions::playLastHalf()
{
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        playSpan(std::max(line->start, line->end - halfSecond), line->end);
}

void EditorActions::playOn()
{
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        editor_.playback().play(line->start, std::nullopt, 1);
}

void EditorActions::playSpan(const double from, const double until)
{
    editor_.playback().play(from, until, 1);
}

void EditorActions::stop()
{
    editor_.stop();
}

void EditorActions::tap()
{
    editor_.wordTiming().tapWord();
}

// --- Stepping --------------------------------------------------------------------

void EditorActions::stepFrames(const int frames)
{
    // The division turns frames into seconds and needs a nonzero floating-point rate: at 25 frames
    // a second, -10 frames move the playhead back by 0.4 s.
    editor_.playback().seek(editor_.playback().playhead() + frames / editor_.frameRate());
}

void EditorActions::jumpToKeyframe(const int direction)
{
    editor_.playback().jumpToKeyframe(direction);
}

void EditorActions::jumpToEdge(const int direction)
{
    editor_.playback().jumpToEdge(direction);
}

void EditorActions::goToStart()
{
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        editor_.playback().seek(line->start);
}

void EditorActions::goToLastFrame()
{
    // One frame before the end: at 25 frames a second, an end at 4.0 gives 3.96. For a caption
    // shorter than a frame, max keeps the target at its start.
    if (const std::optional<Captions::Line> line = editor_.selectedLine())
        editor_.playback().seek(std::max(line->start, line->end - 1 / editor_.frameRate()));
}

void EditorActions::pageView(const int direction)
{
    editor_.timeline().pageView(direction);
}

// --- Captions ------------------------------------------------------------------------

void EditorActions::selectAdjacent(const int step)
{
    editor_.selectAdjacent(step);
}

void EditorActions::newCaption()
{
    editor_.edits().newCaption();
}

void EditorActions::typeText()
{
    view_.focusDraft();
}

void EditorActions::setStartToPlayhead()
{
    // The typing and the new start are one step for the user.
    editor_.document().asOneStep([this] {
        view_.commitDraft();
        editor_.edits().setStart(editor_.playback().playhead());
    });
}

void EditorActions::setEndToPlayhead()
{
    editor_.document().asOneStep([this] {
        view_.commitDraft();
        editor_.edits().setEnd(editor_.playback().playhead());
    });
}

void EditorActions::startEarlier()
{
    editor_.edits().nudgeStart(-1);
}

void EditorActions::endLater()
{
    editor_.edits().nudgeEnd(+1);
}

void EditorActions::splitAtPlayhead()
{
    editor_.document().asOneStep([this] {
        // The draft is committed before the split, so that the split works on the text as typed.
        view_.commitDraft();
        editor_.edits().splitAtPlayhead();
    });
}

void EditorActions::deleteCaption()
{
    editor_.edits().deleteSelected();
}

void EditorActions::zoomToSelection()
{
    editor_.timeline().zoomToSelection();
}

// --- Panels and finding ----------------------------------------------------------------

void EditorActions::showLook()
{
    view_.setShowLook(true);
}

void EditorActions::showShift()
{
    view_.setShowShift(true);
}

void EditorActions::showJump()
{
    view_.setShowJump(true);
}

void EditorActions::find()
{
    view_.openFind();
}

void EditorActions::findNext()
{
    view_.findNext();
}
