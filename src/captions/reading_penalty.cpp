#include "captions/reading_penalty.h"

#include "platform/code_points.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// What each kind of sign costs: a character that can't be text is surer
// proof than letters that merely look odd together.
constexpr int notText = 4;
constexpr int oddPlacement = 2;
constexpr int rareSymbol = 1;

// The letters beyond ASCII that the languages written in Latin letters use,
// in lower case (İ has no lower case of one letter). A text in one language
// uses letters of one alphabet; the same bytes read in another encoding of
// that script mix letters of several (Polish ę and Czech ů in a French
// sentence).
constexpr std::array<const char16_t*, 27> alphabets{
    u"àâæçéèêëîïôœùûüÿ",              // French
    u"äöüß",                           // German
    u"áéíñóúü",                        // Spanish
    u"áâãàçéêíóôõú",                   // Portuguese
    u"àèéìíîòóùú",                     // Italian
    u"àçèéíïòóúü",                     // Catalan
    u"áéíóúàèëïöü",                    // Dutch
    u"åäöæøéü",                        // Nordic
    u"áðéíóúýþæö",                     // Icelandic
    u"áčďéěíňóřšťúůýž",                // Czech
    u"áäčďéíĺľňóôŕšťúýž",              // Slovak
    u"ąćęłńóśźż",                      // Polish
    u"áéíóöőúüű",                      // Hungarian
    u"ăâîșțşţ",                        // Romanian
    u"čćđšž",                          // Croatian, Slovene, Bosnian
    u"çğıöşüâîûİ",                     // Turkish
    u"çəğıöşüİ",                       // Azerbaijani
    u"ąčęėįšųūž",                      // Lithuanian
    u"āčēģīķļņšūž",                    // Latvian
    u"äöõüšž",                         // Estonian
    u"çë",                             // Albanian
    u"àáâãèéêìíòóôõùúýăđĩũơư"         // Vietnamese, composed letters and bases
    u"ạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ",
    u"ŵŷâêîôûáéíóúẃýàèìòùẁỳäëïöüẅÿ",  // Welsh
    u"áéíóú",                          // Irish
    u"ĉĝĥĵŝŭ",                         // Esperanto
    u"ćčłńśšŭźž",                      // Belarusian in Latin letters
    u"àèìòùċġħż",                      // Maltese
};

// Symbols that caption text hardly ever holds and that stand where the
// encodings of one family keep letters (¤ for €, ½ for œ, © for Š).
constexpr std::u16string_view rareSymbols = u"¤¦¨©®¬¯±µ¶§¸¹²³¼½¾ªºƒ†‡‰‹›ˇ˘˛˝˙¢¥";

bool isRareSymbol(char32_t c)
{
    // Box drawing and block elements: what Cyrillic code pages put where
    // others have letters.
    if (c >= 0x2500 && c <= 0x259F)
        return true;
    return c <= 0xFFFF && rareSymbols.find(char16_t(c)) != std::u16string_view::npos;
}

bool isLetter(char32_t c)
{
    return c != 0 && QChar::isLetter(c);
}

bool cannotBeText(char32_t c)
{
    if (c == 0xFFFD)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
        return c != u'\t' && c != u'\n' && c != u'\r';
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

// Scripts that one word may mix: Japanese writes kanji and kana together.
int scriptGroup(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    switch (script) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
}

bool scriptless(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown;
}

// Apostrophes typed with the accent keys sit between letters as a matter of course.
bool isApostropheLike(char32_t c)
{
    return c == 0x00B4 || c == 0x2019 || c == 0x2018 || c == 0x02BC || c == 0x00B7;
}

// Whether a rare symbol sits where a letter would. Beside a number it is
// the symbol it looks like; so are ©, ® and the fractions standing on their
// own (© 2020, ½ past) or before a name (©BBC), and µ as a unit prefix
// (5 µs). Glued to a word (ka©e, c½ur, ©koda, ©»astný) they stand for
// letters.
bool rareSymbolStandsForALetter(char32_t before, char32_t c, char32_t after)
{
    if (QChar::isDigit(before) || QChar::isDigit(after))
        return false;
    constexpr std::u16string_view marksAndFractions = u"©®¼½¾µ";
    if (c > 0xFFFF || marksAndFractions.find(char16_t(c)) == std::u16string_view::npos)
        return true;
    if (isLetter(before))
        return true;
    const bool onItsOwn = after == 0 || QChar::isSpace(after) || QChar::isUpper(after);
    return !onItsOwn && !(c == U'µ' && QChar::isLower(after));
}

int penaltyAt(char32_t before, char32_t c, char32_t after)
{
    if (c < 0x80)
        return 0;
    if (cannotBeText(c))
        return notText;
    if (c >= 0xFF61 && c <= 0xFF9F)  // half-width katakana, which captions don't use
        return oddPlacement;
    int penalty = 0;
    if (isRareSymbol(c) && rareSymbolStandsForALetter(before, c, after))
        penalty += rareSymbol;
    if (isLetter(c) && !isRareSymbol(c)) {
        if ((QChar::isUpper(c) || QChar::isTitleCase(c)) && QChar::isLower(before))
            penalty += oddPlacement;
        if (isLetter(before) && !scriptless(before) && !scriptless(c) && scriptGroup(before) != scriptGroup(c))
            penalty += oddPlacement;
    } else if (QChar::category(c) == QChar::Mark_NonSpacing) {
        // An accent to put on no letter: a legacy byte of another encoding.
        if (!isLetter(before) && QChar::category(before) != QChar::Mark_NonSpacing)
            penalty += oddPlacement;
    } else if (isLetter(before) && isLetter(after) && !isApostropheLike(c)) {
        penalty += oddPlacement;
    }
    return penalty;
}

// Latin letters that no single alphabet holds together with the others.
int mixedAlphabetPenalty(const QHash<char32_t, int>& letters)
{
    if (letters.isEmpty())
        return 0;
    int total = 0;
    for (const int count : letters)
        total += count;
    int bestCovered = 0;
    for (const char16_t* alphabet : alphabets) {
        const std::u16string_view known(alphabet);
        int covered = 0;
        for (auto it = letters.constBegin(); it != letters.constEnd(); ++it)
            if (it.key() <= 0xFFFF && known.find(char16_t(it.key())) != std::u16string_view::npos)
                covered += it.value();
        bestCovered = std::max(bestCovered, covered);
    }
    return oddPlacement * (total - bestCovered);
}

}  // namespace

int readingPenalty(QStringView text)
{
    std::vector<char32_t> points;
    points.reserve(std::size_t(text.size()));
    forEachCodePoint(text, [&points](char32_t c, qsizetype, qsizetype) { points.push_back(c); });

    int penalty = 0;
    QHash<char32_t, int> latinLetters;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        penalty += penaltyAt(i > 0 ? points[i - 1] : 0, c, i + 1 < points.size() ? points[i + 1] : 0);
        if (c >= 0x80 && isLetter(c) && !isRareSymbol(c) && QChar::script(c) == QChar::Script_Latin)
            ++latinLetters[QChar::toLower(c)];
    }
    return penalty + mixedAlphabetPenalty(latinLetters);
}

bool holdsGarbledRun(QStringView text)
{
    QString run;
    bool garbled = false;
    const auto endRun = [&run, &garbled] {
        garbled = garbled || (run.size() >= 2 && readingPenalty(run) > 0);
        run.clear();
    };
    forEachCodePoint(text, [&run, &endRun](char32_t c, qsizetype, qsizetype) {
        // The characters UTF-8 writes in two bytes, as two bytes of a legacy
        // character read in UTF-8 give.
        if (c >= 0x80 && c < 0x800)
            run += QChar(char16_t(c));
        else
            endRun();
    });
    endRun();
    return garbled;
}

bool readsAsChineseJapaneseOrKorean(QStringView text)
{
    bool some = false;
    bool all = true;
    forEachCodePoint(text, [&some, &all](char32_t c, qsizetype, qsizetype) {
        if (c < 0x80 || !all)
            return;
        if (cannotBeText(c)) {
            all = false;
        } else if (isLetter(c) && !(c >= 0xFF01 && c <= 0xFF5E)) {
            const int group = scriptGroup(c);
            some = some || group == QChar::Script_Han || group == QChar::Script_Hangul;
            all = group == QChar::Script_Han || group == QChar::Script_Hangul;
        }
    });
    return some && all;
}

int rareLetters(QStringView text)
{
    // Letters that only Icelandic and Faroese write, and those that only
    // Vietnamese, seldom written in a legacy encoding, does; the same bytes
    // are Turkish, Baltic or Central European letters in their encodings.
    constexpr std::u16string_view rare = u"þÞðÐơƠưƯ";
    int count = 0;
    for (const QChar c : text)
        count += rare.find(c.unicode()) != std::u16string_view::npos ? 1 : 0;
    return count;
}
