#pragma once

#include <QStringView>

// How badly a text decoded in some encoding reads as words: 0 for text whose
// letters all sit in words of one script and one language's alphabet, more
// for each sign of a wrong encoding (symbols such as © ¤ ½ » between letters,
// a capital letter inside a lowercase word, letters of two scripts in one
// word, letters no one language writes together, control characters, bytes
// that decoded to nothing). Readings of the same bytes are compared by it;
// the number means nothing on its own.
int readingPenalty(QStringView text);
