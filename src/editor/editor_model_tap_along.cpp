/*
 * Lets the user set the word times of the selected caption by tapping while it plays at half rate.
 * startTapAlong() stores a working copy of the captions, each tapWord() moves the next word in
 * that copy to the playhead, and the document changes just once, when the last word is tapped or
 * the play ends.
 */
#include "editor/editor_model.h"

#include "editor/document_settings.h"
#include "editor/merged_changes.h"

#include <algorithm>

namespace {

// The play starts this long before the caption and ends this long after it,
// at this rate.
constexpr double leadIn = 0.6;
constexpr double runOut = 0.3;
constexpr double tapRate = 0.5;

}  // namespace

void EditorModel::startTapAlong()
{
    const std::optional<Captions::Line> line = selectedLine();
    if (!showsWordTiming() || !line)
        return;
    setPickedWords({});
    timeline_.zoomToSelection();
    playback_.play(std::max(0.0, line->start - leadIn), std::min(line->end + runOut, duration_), tapRate,
         [model = QPointer(this)] {
             if (model)
                 model->finishTapAlong();
         });
    // Set after play(), which itself calls the editor's stop().
    setTapAlong(TapAlong{*selection_, 0, document_.captions()});
}

void EditorModel::tapWord()
{
    if (!tapAlong_ || tapAlong_->line < 0 || std::size_t(tapAlong_->line) >= document_.lines().size())
        return;
    TapAlong tapping = *tapAlong_;
    const int id = document_.lines()[std::size_t(tapAlong_->line)].seg.id;
    const std::vector<Segment> segments = tapping.work.segments();
    const auto caption = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.id == id; });
    if (caption == segments.end()) {
        setTapAlong(std::nullopt);
        stop();
        return;
    }
    const std::vector<Captions::WordRange> units =
        tapping.work.wordGroups(id, id + int(splitWords(caption->text).size()));
    if (std::size_t(tapping.next) < units.size()) {
        // Word ids count up from the caption's id: with id 40, a unit from 42 is word 2, counted
        // from 0. The playhead is video time, so the offset is added to get document time.
        tapping.work.moveWord(*caption, units[std::size_t(tapping.next)].from - id, playback_.playhead() + tapping.work.offset,
                              document_.hold());
        ++tapping.next;
    }
    setTapAlong(tapping);
    if (std::size_t(tapping.next) >= units.size()) {
        // Cleared before stop(), so code reached from there finds no tapping under way.
        setTapAlong(std::nullopt);
        stop();
        if (tapping.next > 0)
            document_.commitTaps(std::move(tapping.work));
    }
}

void EditorModel::finishTapAlong()
{
    if (!tapAlong_)
        return;
    // Words tapped before the play ran out are still committed. The exchange bypasses
    // setTapAlong(), so the signal is emitted by hand.
    TapAlong tapped = *std::exchange(tapAlong_, std::nullopt);
    emit tapAlongChanged();
    stop();
    if (tapped.next > 0)
        document_.commitTaps(std::move(tapped.work));
}


