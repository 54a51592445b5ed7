#pragma once

#include "captions/captions.h"

#include <QString>

#include <optional>
#include <vector>

// What the split panel shows for the caption being split: its words as
// buttons, marked by the caption each would go to, and the two captions the
// split would make.
struct SplitChoice {
    struct WordButton {
        QString text;
        bool scissors = false;  // the word that starts the second caption
        bool second = false;    // the word goes to the second caption

        friend bool operator==(const WordButton&, const WordButton&) = default;
    };

    QString title;        // "Split caption 3"
    QString instruction;  // with the red line's time when there is one
    std::vector<WordButton> words;
    QString first;   // "1. " and the words before the split
    QString second;  // "2. " and the words from the split on

    // Nothing when no caption is being split or the index no longer names a
    // caption of the lines.
    static std::optional<SplitChoice> of(const std::vector<Captions::Line>& lines, std::optional<int> splitting,
                                         int splitAt, std::optional<double> splitTime);

    // Whether clicking word number `index` moves the split to it: never the
    // first word, so that the first caption keeps at least one.
    static bool movesSplit(int index) { return index >= 1; }
};
