#include "captions/captions.h"

#include "platform/code_points.h"

namespace {

// The lower-cased letters and digits of a word. Composed first, so that a
// letter written with a combining accent keeps its accent and still matches
// the same letter written as one character.
QString matchKey(const QString& word)
{
    const QString lowered = word.normalized(QString::NormalizationForm_C).toLower();
    QString key;
    key.reserve(lowered.size());
    forEachCodePoint(lowered, [&](char32_t c, qsizetype begin, qsizetype end) {
        if (QChar::isLetterOrNumber(c))
            key.append(QStringView(lowered).sliced(begin, end - begin));
    });
    return key;
}

std::vector<QString> matchKeys(const QStringList& words)
{
    std::vector<QString> keys;
    keys.reserve(std::size_t(words.size()));
    for (const QString& word : words)
        keys.push_back(matchKey(word));
    return keys;
}

}  // namespace

std::vector<AlignedWords> alignWords(const QStringList& oldWords, const QStringList& newWords)
{
    std::vector<AlignedWords> pairs;
    const std::vector<QString> a = matchKeys(oldWords);
    const std::vector<QString> b = matchKeys(newWords);
    const std::size_t n = a.size();
    const std::size_t m = b.size();

    // The walk below always takes a match where it stands, so a matching
    // start needs no table; texts that grow at their end cost nothing more.
    std::size_t skip = 0;
    while (skip < n && skip < m && a[skip] == b[skip]) {
        pairs.push_back({int(skip), int(skip)});
        ++skip;
    }
    if (skip == n || skip == m)
        return pairs;

    // Lengths of the longest common subsequences of the suffixes.
    const std::size_t rows = n - skip + 1;
    const std::size_t columns = m - skip + 1;
    std::vector<int> lengths(rows * columns, 0);
    const auto at = [&](std::size_t i, std::size_t j) -> int& { return lengths[(i - skip) * columns + (j - skip)]; };
    for (std::size_t i = n; i-- > skip;) {
        for (std::size_t j = m; j-- > skip;)
            at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }

    std::size_t i = skip;
    std::size_t j = skip;
    while (i < n && j < m) {
        if (a[i] == b[j]) {
            pairs.push_back({int(i), int(j)});
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}
