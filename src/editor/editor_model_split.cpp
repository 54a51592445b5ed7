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
    const bool inside = selected->start + splitMargin < playback_.playhead() && playback_.playhead() < selected->end - splitMargin;
    const double cut = inside ? playback_.playhead() : (selected->start + selected->end) * 0.5;
    const double hold = this->hold();
    const Captions before = captions_;
    apply(QStringLiteral("Split Caption"),
          [&](Captions& document) { document.splitAtTime(selected->seg, cut, hold); });
    // A split panel left open would offer to split a caption that is gone.
    if (captions_ != before)
        setSplitting(std::nullopt);
}

void EditorModel::beginSplit()
{
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected || wordCount(selected->seg) < 2)
        return;
    stop();
    const int words = wordCount(selected->seg);
    if (const std::optional<int> k = captions_.splitIndexAt(selected->seg, playback_.playhead(), hold())) {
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
    if (index < 0 || std::size_t(index) >= lines_.size())
        return;
    const Segment caption = lines_[std::size_t(index)].seg;
    const std::optional<double> time = splitTime_;
    const double hold = this->hold();
    apply(QStringLiteral("Split Caption"), [&](Captions& document) {
        if (time)
            document.splitAtWordAndTime(caption, splitAt, *time, hold);
        else
            document.splitAtWord(caption, splitAt, hold);
    });
    setSplitting(std::nullopt);
    setSelection(index);
}

void EditorModel::joinWithNext()
{
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected || std::size_t(*selection_) + 1 >= lines_.size())
        return;
    apply(QStringLiteral("Join Captions"), [&](Captions& document) { document.joinNext(selected->seg); });
}
