/*
 * Walks the text by code point and adds one for each that passes a range test in ASCII or, beyond
 * it, a lookup of its general category.
 */
#include "captions/letters_and_digits.h"

#include "platform/code_points.h"

#include <QChar>

namespace {

bool isLetterMarkOrNumber(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

}  // namespace

int lettersAndDigitsCount(QStringView text)
{
    int count = 0;
    // Setting bit 0x20 folds capitals onto small letters: A (0x41) is tested as a (0x61), while @
    // becomes 0x60 and stays out.
    forEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) {
        // Plain ASCII text, nearly every caption, needs no table lookup.
        if (c < 0x80)
            count += (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
        else
            count += isLetterMarkOrNumber(c);
    });
    return count;
}
