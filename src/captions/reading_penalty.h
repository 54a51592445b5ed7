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

// Whether some run of two or more characters that UTF-8 writes in two bytes
// each reads badly on its own (ʲô, üũ, ½Ķ, лλ): what a text of Chinese,
// Japanese or Korean in a legacy encoding gives read as UTF-8, when its bytes
// happen to form valid UTF-8. A letter among ASCII letters (Café), a run of
// letters that one language writes together (żół) and a lone symbol (© 2024)
// are not such runs.
bool holdsGarbledRun(QStringView text);

// Whether every letter beyond ASCII is Chinese, Japanese or Korean (or a
// full-width form of those sets) and every character can be text, with at
// least one such letter.
bool readsAsChineseJapaneseOrKorean(QStringView text);

// How many letters the text holds that only a language seldom captioned
// writes. Tells apart readings of a single-byte file that both read as words
// (Ýþte in Windows-1252, İşte in Windows-1254).
int rareLetters(QStringView text);
