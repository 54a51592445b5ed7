#include "captions/normalized_text.h"

#include "platform/graphemes.h"
#include "platform/white_space.h"

#include <algorithm>

namespace {

// Every white-space character lies in the Basic Multilingual Plane and no
// surrogate is one, so code units can be judged one by one.
bool isWhitespaceUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    return isWhitespace(u);
}

}  // namespace

void NormalizedText::update(QStringView raw, qsizetype keptRaw)
{
    // Words that start within the kept part stay as they were, but the last
    // of them may have grown: reading starts again at its beginning.
    const auto moved = std::upper_bound(wordRawStarts_.begin(), wordRawStarts_.end(), keptRaw);
    const std::size_t startedInKept = std::size_t(moved - wordRawStarts_.begin());
    const std::size_t kept = startedInKept == 0 ? 0 : startedInKept - 1;
    qsizetype at = startedInKept == 0 ? 0 : wordRawStarts_[kept];
    text_.truncate(kept == 0 ? 0 : wordStarts_[kept] - 1);
    wordRawStarts_.resize(kept);
    wordStarts_.resize(kept);
    unchanged_ = text_.size();

    const qsizetype size = raw.size();
    while (at < size) {
        while (at < size && isWhitespaceUnit(raw[at]))
            ++at;
        if (at == size)
            break;
        const qsizetype start = at;
        while (at < size && !isWhitespaceUnit(raw[at]))
            ++at;
        if (!text_.isEmpty())
            text_.append(u' ');
        wordRawStarts_.push_back(start);
        wordStarts_.push_back(text_.size());
        text_.append(raw.sliced(start, at - start));
    }
    updateBoundaries();
}

// Boundaries inside the unchanged start stay where they were, up to a point
// from which the rest can be measured afresh with the same result. The
// Unicode rules decide each boundary from the text before it, but the
// platform's segmentation tailors some scripts (Indic syllables) over whole
// runs of one script, so a fresh start is safe only where nothing carries
// over: at a letter after a space, where every syllable ends, or at an
// ASCII letter after a plain character, in a Latin run, which nothing
// tailors.
void NormalizedText::updateBoundaries()
{
    const auto restartsCleanly = [&](qsizetype at) {
        const char16_t before = text_[at - 1].unicode();
        const QChar c = text_[at];
        if (before == u' ' && c.isLetter())
            return true;
        const char16_t u = c.unicode();
        return ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) && before < 0x300 && before != u'\r';
    };
    auto kept = std::lower_bound(boundaries_.begin(), boundaries_.end(), unchanged_);
    while (kept != boundaries_.begin() && *(kept - 1) > 0 && !restartsCleanly(*(kept - 1)))
        --kept;
    const qsizetype restart = kept == boundaries_.begin() ? 0 : *(kept - 1);
    boundaries_.erase(kept == boundaries_.begin() ? kept : kept - 1, boundaries_.end());
    for (const qsizetype boundary : graphemeBoundaries(QStringView(text_).sliced(restart)))
        boundaries_.push_back(restart + boundary);
}
