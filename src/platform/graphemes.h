#pragma once

#include <QStringView>

#include <vector>

// Texts are measured and cut in user-perceived characters (extended grapheme
// clusters), never in UTF-16 code units: "é" written as e + U+0301, an emoji
// with a skin tone and a carriage return followed by a line feed are one
// character each.

// Whether every code unit of the text is a character of its own: ASCII
// without carriage returns (one with its line feed makes one character).
bool isPlainAscii(QStringView text);

// The number of characters of the text.
qsizetype graphemeCount(QStringView text);

// The code-unit offsets at which characters begin, followed by the text's
// length; an empty text gives {0}.
std::vector<qsizetype> graphemeBoundaries(QStringView text);
