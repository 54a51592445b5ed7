/*
 * A three-way merge that starts from `theirs` and puts the words replaced in `ours` into it. Each
 * side's change counts as one stretch of base words, so two edits far apart on one side also claim
 * the words between them.
 */
#include "editor/merged_changes.h"

#include "editor/captions_difference.h"
#include "editor/document_settings.h"

namespace {

// The words of `base` a change replaced, and the words it put there.
struct Replaced {
    std::size_t from = 0;
    std::size_t to = 0;  // in the base
    std::size_t newTo = 0;  // in the changed document
};

Replaced replaced(const Captions& base, const Captions& changed)
{
    const CaptionsDifference difference = CaptionsDifference::between(base, changed);
    const std::size_t from = std::size_t(difference.sharedAtStart());
    const std::size_t atEnd = std::size_t(difference.sharedAtEnd());
    return {from, base.words.size() - atEnd, changed.words.size() - atEnd};
}

}  // namespace

std::optional<Captions> mergedChanges(const Captions& base, const Captions& ours, const Captions& theirs)
{
    const Replaced mine = replaced(base, ours);
    const Replaced other = replaced(base, theirs);
    const bool wordsChanged = mine.from != mine.to || mine.from != mine.newTo;
    Captions merged = theirs;
    if (wordsChanged) {
        std::ptrdiff_t shift = 0;
        // Positions after their change move by its growth: if they made 3 words of base words 2
        // and 3, our change at 6 lands at 7. Stretches that merely touch don't overlap.
        if (other.to <= mine.from)
            shift = std::ptrdiff_t(other.newTo) - std::ptrdiff_t(other.to);
        else if (!(mine.to <= other.from))
            return std::nullopt;
        std::vector<Word>& words = merged.words;
        const auto first = words.begin() + std::ptrdiff_t(mine.from) + shift;
        const auto gap = words.erase(first, first + std::ptrdiff_t(mine.to - mine.from));
        // erase() invalidates the iterators from that point on, so the insert uses the one it
        // returned.
        words.insert(gap, ours.words.begin() + std::ptrdiff_t(mine.from), ours.words.begin() + std::ptrdiff_t(mine.newTo));
    }
    const DocumentSettings settings = DocumentSettings::of(base);
    if (DocumentSettings::of(theirs) == settings)
        DocumentSettings::of(ours).applyTo(merged);
    return merged;
}
