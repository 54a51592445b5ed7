/*
 * Splits a caption in two or joins the selected one with the next. splitAtPlayhead cuts at once;
 * beginSplit instead stops playback and fills in a proposed time and word, and finishSplit later
 * makes the cut. Both ways of starting a split refuse a caption of fewer than two words.
 */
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

void EditorModel::splitAtPlayhead()
{
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected || wordCount(selected->seg) < 2)
        return;
    // For a caption from 2.0 to 4.0, a playhead at 2.5 cuts there; one at 2.1 is under 2.15, so
    // the cut falls in the middle at 3.0.
    const bool inside = selected->start + splitMargin < playback_.playhead() && playback_.playhead() < selected->end - splitMargin;
    const double cut = inside ? playback_.playhead() : (selected->start + selected->end) * 0.5;
    const double hold = document_.hold();
    const Captions before = document_.captions();
    document_.apply(QStringLiteral("Split Caption"),
          [&](Captions& document) { document.splitAtTime(selected->seg, cut, hold); });
    // A split panel left open would offer to split a caption that is gone.
    if (document_.captions() != before)
        setSplitting(std::nullopt);
}

void EditorModel::beginSplit()
{
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected || wordCount(selected->seg) < 2)
        return;
    stop();
    const int words = wordCount(selected->seg);
    // No index for the playhead means no time either, so finishSplit then cuts by word alone: five
    // words propose 5 / 2 = 2.
    if (const std::optional<int> k = document_.captions().splitIndexAt(selected->seg, playback_.playhead(), document_.hold())) {
        setSplitTime(playback_.playhead());
        setSplitAt(*k);
    } else {
        setSplitTime(std::nullopt);
        setSplitAt(words < 3 ? 1 : words / 2);
    }
    setSplitting(selection_);
}

void EditorModel::finishSplit(const int index, const int splitAt)
{
    if (index < 0 || std::size_t(index) >= document_.lines().size())
        return;
    const Segment caption = document_.lines()[std::size_t(index)].seg;
    const std::optional<double> time = splitTime_;
    const double hold = document_.hold();
    document_.apply(QStringLiteral("Split Caption"), [&](Captions& document) {
        if (time)
            document.splitAtWordAndTime(caption, splitAt, *time, hold);
        else
            document.splitAtWord(caption, splitAt, hold);
    });
    setSplitting(std::nullopt);
    // The first part keeps the caption's old index, so it ends up selected.
    setSelection(index);
}

void EditorModel::joinWithNext()
{
    const std::optional<Captions::Line> selected = selectedLine();
    // The last caption has nothing after it to join.
    if (!selected || std::size_t(*selection_) + 1 >= document_.lines().size())
        return;
    document_.apply(QStringLiteral("Join Captions"), [&](Captions& document) { document.joinNext(selected->seg); });
}
