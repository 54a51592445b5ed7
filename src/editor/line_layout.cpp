/*
 * Lays out again only the lines a word change can reach, and splices them between the untouched
 * lines before and after. Line ids are indexes of first words and lines follow each other without
 * gaps, so a line's end comes from the next line's start. Where the old lines don't fit this
 * scheme, the whole document is laid out instead.
 */
#include "editor/line_layout.h"

#include "editor/document_settings.h"

#include <algorithm>

namespace {

// The index of the last word of line `i`.
int lastWord(const std::vector<Captions::Line>& lines, std::size_t i, int wordCount)
{
    return i + 1 < lines.size() ? lines[i + 1].seg.id - 1 : wordCount - 1;
}

bool endsExplicitly(const Captions& document, int index)
{
    return document.words[std::size_t(index)].e.has_value();
}

// The line whose words hold word `index`.
std::size_t lineHolding(const std::vector<Captions::Line>& lines, int index)
{
    // Needs lines sorted by id, the first starting at or before `index`; otherwise the subtraction
    // below would wrap round.
    const auto after = std::upper_bound(lines.begin(), lines.end(), index,
                                        [](int word, const Captions::Line& line) { return word < line.seg.id; });
    return std::size_t(after - lines.begin()) - 1;
}

}  // namespace

std::vector<Captions::Line> relaidLines(const Captions& document, const std::vector<Captions::Line>& before,
                                        const WordChange& change, const double hold)
{
    const int wordCount = document.wordCount();
    // A word inserted at 5 among 12 gives shift 1, with 5 shared at the start and 7 at the end.
    // With lines from 0, 4 and 8 and explicit ends at old words 3 and 7, new words 4 to 8 are laid
    // out again and the last line moves to 9.
    const int shift = wordCount - change.oldWordCount;
    if (before.empty() || wordCount == 0 || before.front().seg.id != 0)
        return document.captionLines(hold);

    // The last line before the change that ends at an explicit end.
    std::ptrdiff_t kept = std::ptrdiff_t(lineHolding(before, std::max(change.sharedAtStart - 1, 0)));
    while (kept >= 0
           && (lastWord(before, std::size_t(kept), change.oldWordCount) >= change.sharedAtStart
               || !endsExplicitly(document, lastWord(before, std::size_t(kept), change.oldWordCount))))
        --kept;
    const int from = kept >= 0 ? lastWord(before, std::size_t(kept), change.oldWordCount) + 1 : 0;

    // The first explicit end after the change, or the document's end.
    int to = std::max(wordCount - change.sharedAtEnd, from);
    while (to < wordCount - 1 && !endsExplicitly(document, to))
        ++to;
    to = std::min(to, wordCount - 1);
    const std::size_t replacedThrough = lineHolding(before, to - shift);
    // The old line must end where the new stretch ends, or the lines after it couldn't be reused.
    if (lastWord(before, replacedThrough, change.oldWordCount) != to - shift)
        return document.captionLines(hold);

    Captions part;
    DocumentSettings::of(document).applyTo(part);
    part.words.assign(document.words.begin() + from, document.words.begin() + to + 1);

    std::vector<Captions::Line> lines(before.begin(), before.begin() + (kept + 1));
    for (Captions::Line& line : part.captionLines(hold)) {
        line.number = int(lines.size());
        line.seg.id += from;
        lines.push_back(std::move(line));
    }
    for (std::size_t i = replacedThrough + 1; i < before.size(); ++i) {
        Captions::Line line = before[i];
        line.number = int(lines.size());
        line.seg.id += shift;
        lines.push_back(std::move(line));
    }
    return lines;
}
