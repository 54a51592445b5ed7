#pragma once

#include "captions/captions.h"

// A document of one word per letter, timed by the letter so that equal
// letters are equal words.
inline Captions letterWords(const char* letters)
{
    Captions document;
    document.offset = 0;
    for (int i = 0; letters[i]; ++i)
        document.words.push_back(Word{.w = QString(QChar(letters[i])), .t = double(letters[i])});
    return document;
}
