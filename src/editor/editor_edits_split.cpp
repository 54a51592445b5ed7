/*
 * Cuts the selected caption in two or joins it with the next one. splitAtPlayhead cuts at once by
 * time. beginSplit only fills in the model's split fields for the panel, and finishSplit makes the
 * cut later, with the word it is given and the split time stored there. Both ways start only on a
 * caption of at least two words.
 */
#include "editor/editor_edits.h"

#include "editor/editor_model.h"

namespace {

// Command-D cuts at the playhead only this far inside the caption, else in
// its middle.
constexpr double splitMargin = 0.15;

int wordCount(const Segment& caption)
{
    return int(splitWords(caption.text).size());
}

}  // namespace

void EditorEdits::splitAtPlayhead()
{
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    if (!selected || wordCount(selected->seg) < 2)
        return;
    const double playhead = editor_.playback().playhead();
    // For a caption from 10 to 12, a playhead at 11.5 is the cut, but one at 10.1 lies before
    // 10.15, so the cut falls to the middle, 11. A caption of 0.3 seconds or less is cut in the
    // middle wherever the playhead is.
    const bool inside = selected->start + splitMargin < playhead && playhead < selected->end - splitMargin;
    const double cut = inside ? playhead : (selected->start + selected->end) * 0.5;
    const double hold = editor_.document().hold();
    // Kept to tell afterwards whether the split changed anything; if not, an open split panel
    // stays open.
    const Captions before = editor_.document().captions();
    editor_.document().apply(QStringLiteral("Split Caption"),
                             [&](Captions& document) { document.splitAtTime(selected->seg, cut, hold); });
    // A split panel left open would offer to split a caption that is gone.
    if (editor_.document().captions() != before)
        editor_.setSplitting(std::nullopt);
}

void EditorEdits::beginSplit()
{
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    if (!selected || wordCount(selected->seg) < 2)
        return;
    // Stopping comes before the playhead is read below, so the cut time is taken from a playhead
    // at rest.
    editor_.stop();
    const int words = wordCount(selected->seg);
    const double playhead = editor_.playback().playhead();
    const double hold = editor_.document().hold();
    if (const std::optional<int> k = editor_.document().captions().splitIndexAt(selected->seg, playhead, hold)) {
        editor_.setSplitTime(playhead);
        editor_.setSplitAt(*k);
    } else {
        editor_.setSplitTime(std::nullopt);
        // Five words give 2; two or three give 1.
        editor_.setSplitAt(words < 3 ? 1 : words / 2);
    }
    // Published last, so that whoever reacts to splittingChanged finds the cut time and the word
    // already set.
    editor_.setSplitting(editor_.selection());
}

void EditorEdits::finishSplit(const int index, const int splitAt)
{
    if (index < 0 || std::size_t(index) >= editor_.document().lines().size())
        return;
    // A copy, because the lines it comes from can change while the edit is applied.
    const Segment caption = editor_.document().lines()[std::size_t(index)].seg;
    const std::optional<double> time = editor_.splitTime();
    const double hold = editor_.document().hold();
    editor_.document().apply(QStringLiteral("Split Caption"), [&](Captions& document) {
        if (time)
            document.splitAtWordAndTime(caption, splitAt, *time, hold);
        else
            document.splitAtWord(caption, splitAt, hold);
    });
    editor_.setSplitting(std::nullopt);
    editor_.setSelection(index);
}

void EditorEdits::joinWithNext()
{
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    // A selected line implies a selection, so the selection can be dereferenced here. The last
    // caption has nothing after it to join.
    if (!selected || std::size_t(*editor_.selection()) + 1 >= editor_.document().lines().size())
        return;
    editor_.document().apply(QStringLiteral("Join Captions"),
                             [&](Captions& document) { document.joinNext(selected->seg); });
}
