#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A word of a caption text that spelling is judged on.
struct SpellingWord {
    qsizetype start = 0;   // where it begins in the text, in UTF-16 code units
    qsizetype length = 0;  // its length there
    QString text;          // the word as the dictionary is asked for it (’ read as ')

    friend bool operator==(const SpellingWord&, const SpellingWord&) = default;
};

// The words of a text, in order. Words are made of letters, with
// apostrophes and hyphens inside them ("don't", "well-known"); apostrophes
// and hyphens at either end are left out, as quotes and dashes. A piece that
// holds digits ("3rd", "mp4") is not a word: only letters are spelt.
std::vector<SpellingWord> spellingWords(QStringView text);
