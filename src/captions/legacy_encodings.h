#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <iconv.h>

// The encodings a text that is not UTF-8 may be in, best guess first: what
// two detectors name for the bytes (uchardet, then ICU's, which weighs the
// words of each language), each followed by the encodings of its family
// that differ from it only in a few letters (ISO-8859-2 and Windows-1250,
// ISO-8859-1 and -15). Only the encodings caption files are written in are
// named: Windows and Unix ones, no DOS or Mac code pages, which detectors
// take a few accented letters for, and no Unicode forms. Ends with
// Windows-1252, which reads any bytes, and the common sets of Chinese,
// Japanese and Korean.
QList<QByteArray> candidateEncodings(const QByteArray& data);

// Whether the encoding is one of the common sets of Chinese, Japanese and
// Korean that uncommonCharacters knows, which write a character in two bytes
// or more.
bool isChineseJapaneseOrKorean(const QByteArray& encoding);

// How many characters of a Chinese, Japanese or Korean encoding the bytes
// hold beyond the common ones that each of those sets lists first (the first
// level of hanzi or kanji, the Hangul syllables, kana and punctuation), each
// counted by how rare its part of the set is; 0 for other encodings. The
// same bytes read in the wrong one of these sets give rarely used characters,
// which look no less like words than the right ones.
int uncommonCharacters(QByteArrayView bytes, const QByteArray& encoding);

// How many characters of a text read in a Chinese, Japanese or Korean
// encoding are among those its language writes most (see
// common_characters.h); 0 for other encodings. Tells apart readings that
// look equally like words, as those of a line or two often do.
int commonCharacters(QStringView text, const QByteArray& encoding);

// Reads bytes of one legacy encoding: with iconv, or with the table of
// Windows-1252 for it and for ISO-8859-1, which files labelled so mostly
// are (their 0x80 to 0x9F are quotes and dashes, never control characters).
// A byte iconv can't read becomes U+FFFD.
class LegacyDecoder {
public:
    explicit LegacyDecoder(const QByteArray& encoding);
    ~LegacyDecoder();
    LegacyDecoder(const LegacyDecoder&) = delete;
    LegacyDecoder& operator=(const LegacyDecoder&) = delete;

    // Whether the encoding can be read at all.
    bool usable() const { return table_ || converter_ != iconv_t(-1); }
    QString decode(QByteArrayView data);

private:
    bool table_ = false;
    iconv_t converter_ = iconv_t(-1);
};
