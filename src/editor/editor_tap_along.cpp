/*
 * Times the words of the selected caption by taps while it plays at half speed. startTapAlong
 * begins the play and stores a working copy of the captions; each tapWord moves the next word
 * group in that copy to the playhead. The document gets the result in one commitTaps, after the
 * last group or when the play runs out.
 */
#include "editor/editor_word_timing.h"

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

void EditorWordTiming::startTapAlong()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!showsWordTiming() || !line)
        return;
    editor_.setPickedWords({});
    editor_.timeline().zoomToSelection();
    // A caption from 10 to 12 s plays from 9.4 to 12.3 s; one starting at 0.4 s plays from 0.
    editor_.playback().play(std::max(0.0, line->start - leadIn), std::min(line->end + runOut, editor_.duration()),
                            tapRate, [model = QPointer(&editor_)] {
                                if (model)
                                    model->wordTiming().finishTapAlong();
                            });
    // Set after play(), which ends the editor's modes and would end this one too.
    editor_.setTapAlong(TapAlong{*editor_.selection(), 0, editor_.document().captions()});
}

void EditorWordTiming::tapWord()
{
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    if (!editor_.tapAlong() || editor_.tapAlong()->line < 0 || std::size_t(editor_.tapAlong()->line) >= lines.size())
        return;
    TapAlong tapping = *editor_.tapAlong();
    const int id = lines[std::size_t(tapping.line)].seg.id;
    const std::vector<Segment> segments = tapping.work.segments();
    const auto caption = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.id == id; });
    if (caption == segments.end()) {
        editor_.setTapAlong(std::nullopt);
        editor_.stop();
        return;
    }
    const std::vector<Captions::WordRange> units =
        tapping.work.wordGroups(id, id + int(splitWords(caption->text).size()));
    if (std::size_t(tapping.next) < units.size()) {
        const double time = editor_.playback().playhead() + tapping.work.offset;
        // Word ids run on from the caption's id: in caption 40, a group starting at 42 moves word
        // 2, counted from 0.
        tapping.work.moveWord(*caption, units[std::size_t(tapping.next)].from - id, time, editor_.document().hold());
        ++tapping.next;
    }
    editor_.setTapAlong(tapping);
    // A caption without groups ends here too, with next still 0 and nothing to commit.
    if (std::size_t(tapping.next) >= units.size()) {
        editor_.setTapAlong(std::nullopt);
        editor_.stop();
        if (tapping.next > 0)
            editor_.document().commitTaps(std::move(tapping.work));
    }
}

void EditorWordTiming::finishTapAlong()
{
    if (!editor_.tapAlong())
        return;
    TapAlong tapped = *editor_.tapAlong();
    editor_.setTapAlong(std::nullopt);
    editor_.stop();
    if (tapped.next > 0)
        editor_.document().commitTaps(std::move(tapped.work));
}
