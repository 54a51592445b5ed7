#pragma once

#include "captions/captions.h"
#include "support/qt_printers.h"

#include <ostream>

// A document of the given words with offset 0, so that display times and
// document times are the same in a test.
inline Captions document(std::vector<Word> words)
{
    Captions captions;
    captions.words = std::move(words);
    captions.offset = 0;
    return captions;
}

// Words of the given lengths, `gap` seconds apart from t = 0, without
// punctuation: "aa", "bbbbb", …
inline std::vector<Word> wordsOfLengths(std::initializer_list<int> lengths, double gap = 0.1)
{
    std::vector<Word> words;
    for (const int length : lengths) {
        const QChar letter(u'a' + int(words.size() % 26));
        words.push_back(Word{.w = QString(length, letter), .t = gap * double(words.size())});
    }
    return words;
}

// Words of the space-separated texts at the given start times.
inline std::vector<Word> timedWords(const char* texts, std::vector<double> times)
{
    std::vector<Word> words;
    const QStringList pieces = QString::fromUtf8(texts).split(u' ');
    for (qsizetype i = 0; i < pieces.size(); ++i)
        words.push_back(Word{.w = pieces[i], .t = times.at(std::size_t(i))});
    return words;
}

inline std::vector<QString> wordTexts(const std::vector<Word>& words)
{
    std::vector<QString> texts;
    for (const Word& word : words)
        texts.push_back(word.w);
    return texts;
}

inline Segment segmentAt(const Captions& captions, std::size_t index)
{
    return captions.segments().at(index);
}

inline std::vector<double> times(const Captions& captions)
{
    std::vector<double> result;
    for (const Word& word : captions.words)
        result.push_back(word.t);
    return result;
}

inline std::vector<std::optional<double>> ends(const Captions& captions)
{
    std::vector<std::optional<double>> result;
    for (const Word& word : captions.words)
        result.push_back(word.e);
    return result;
}

inline std::vector<QString> captionTexts(const Captions& captions)
{
    std::vector<QString> texts;
    for (const Segment& segment : captions.segments())
        texts.push_back(segment.text);
    return texts;
}

inline LineInfo speaker(const char* name, std::optional<QString> color = std::nullopt)
{
    return LineInfo{.color = std::move(color), .speaker = QString::fromUtf8(name)};
}

