/*
 * Finds the stretch of words in which two caption documents differ and swaps it in and out of a
 * document. between() trims the common start and end, then stores the target's middle words, its
 * settings and a fingerprint of each document. swap() exchanges these with what the document
 * holds, so the same object serves to undo and redo in turn. fits() must hold before each swap(),
 * since the stored positions mean nothing in another document.
 */
#include "editor/captions_difference.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

template <typename T>
std::size_t hashOf(const std::optional<T>& value, const std::size_t seed)
{
    // The flag is hashed along with the value, so that a missing value and a default one, such as
    // 0, are told apart.
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

std::size_t hashOf(const std::optional<QMap<QString, QString>>& fields, std::size_t seed)
{
    if (!fields)
        return qHash(false, seed);
    // QMap goes through its keys in sorted order, so equal maps are hashed in the same sequence.
    for (auto field = fields->begin(); field != fields->end(); ++field)
        seed = qHashMulti(seed, field.key(), field.value());
    return qHash(fields->size(), seed);
}

std::size_t hashOf(const SharedLineInfo& info, std::size_t seed)
{
    if (!info)
        return qHash(false, seed);
    // Hashes what the info holds and not its address, so equal infos kept in separate objects
    // match.
    seed = hashOf(info->color, hashOf(info->assStyle, seed));
    seed = hashOf(info->assTags, hashOf(info->speaker, seed));
    return hashOf(info->assFields, seed);
}

// Equal documents give equal fingerprints; different ones all but never do.
std::size_t fingerprint(const Captions& document)
{
    // A field added to Word or DocumentSettings has to be hashed here too, or fits() would accept
    // a document that differs only in it.
    const DocumentSettings settings = DocumentSettings::of(document);
    std::size_t seed = qHashMulti(0, settings.offset, settings.sound, settings.fixedLines, int(settings.position),
                                  settings.wordTimed, settings.showNames, document.words.size());
    seed = hashOf(settings.height, seed);
    for (const Word& word : document.words) {
        seed = qHashMulti(seed, word.w, word.t);
        seed = hashOf(word.e, hashOf(word.j, hashOf(word.b, hashOf(word.n, seed))));
        seed = hashOf(word.a, seed);
    }
    return seed;
}

}  // namespace

CaptionsDifference CaptionsDifference::between(const Captions& base, const Captions& target)
{
    const std::vector<Word>& from = base.words;
    const std::vector<Word>& to = target.words;
    const std::size_t shortest = std::min(from.size(), to.size());
    const std::size_t shared =
        std::size_t(std::mismatch(from.begin(), from.begin() + qsizetype(shortest), to.begin()).first - from.begin());
    // The end may only claim words the start has not. For "a a" against "a a a" the start takes 2,
    // leaving 0 for the end and one new word; without the limit the replaced count would be
    // negative.
    const std::size_t rest = shortest - shared;
    const std::size_t sharedAtEnd = std::size_t(
        std::mismatch(from.rbegin(), from.rbegin() + qsizetype(rest), to.rbegin()).first - from.rbegin());

    CaptionsDifference difference;
    difference.shared_ = int(shared);
    difference.sharedAtEnd_ = int(sharedAtEnd);
    difference.replacedCount_ = int(from.size() - shared - sharedAtEnd);
    difference.words_.assign(to.begin() + qsizetype(shared), to.end() - qsizetype(sharedAtEnd));
    difference.settings_ = DocumentSettings::of(target);
    difference.settingsDiffer_ = !(difference.settings_ == DocumentSettings::of(base));
    difference.baseFingerprint_ = fingerprint(base);
    difference.targetFingerprint_ = fingerprint(target);
    return difference;
}

bool CaptionsDifference::isEmpty() const
{
    return replacedCount_ == 0 && words_.empty() && !settingsDiffer_;
}

bool CaptionsDifference::fits(const Captions& document) const
{
    // Comparing the word counts first spares hashing every word of a document that can't match.
    return document.words.size() == std::size_t(shared_) + std::size_t(replacedCount_) + std::size_t(sharedAtEnd_)
           && fingerprint(document) == baseFingerprint_;
}

void CaptionsDifference::swap(Captions& document)
{
    std::vector<Word>& words = document.words;
    const auto first = words.begin() + shared_;
    const auto last = first + replacedCount_;
    // With equal counts the words change places one for one, and those after them needn't move.
    if (std::size_t(replacedCount_) == words_.size()) {
        std::swap_ranges(first, last, words_.begin());
    } else {
        std::vector<Word> replaced(std::make_move_iterator(first), std::make_move_iterator(last));
        const auto gap = words.erase(first, last);
        words.insert(gap, std::make_move_iterator(words_.begin()), std::make_move_iterator(words_.end()));
        words_ = std::move(replaced);
    }
    // Counts the words now in the middle: if 3 of 10 words gave way to 5, with 4 shared at the
    // start and 3 at the end, this is 12 - 4 - 3 = 5.
    replacedCount_ = int(words.size()) - shared_ - sharedAtEnd_;

    const DocumentSettings target = settings_;
    settings_ = DocumentSettings::of(document);
    target.applyTo(document);
    // The document is now the target, so the target's fingerprint becomes the one fits() checks
    // before the next swap.
    std::swap(baseFingerprint_, targetFingerprint_);
}
