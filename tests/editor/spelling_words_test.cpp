#include "editor/spelling_words.h"
#include "support/qt_printers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Each word as "text@start+length".
QStringList described(const std::vector<SpellingWord>& words)
{
    QStringList out;
    for (const SpellingWord& word : words)
        out << QStringLiteral("%1@%2+%3").arg(word.text).arg(word.start).arg(word.length);
    return out;
}

struct Case {
    const char16_t* text;
    QStringList words;
};

TEST(SpellingWords, LettersWithInnerApostrophesAndHyphens)
{
    const Case cases[] = {
        {u"", {}},
        {u"Hello, world!", {"Hello@0+5", "world@7+5"}},
        {u"two\nlines\there", {"two@0+3", "lines@4+5", "here@10+4"}},
        {u"don't well-known", {"don't@0+5", "well-known@6+10"}},
        // Quotes and dashes around a word are not part of it.
        {u"'quoted' -dash- ''", {"quoted@1+6", "dash@10+4"}},
        // The typographic apostrophe is asked for as the plain one, in place.
        {u"don\u2019t \u2018hi\u2019", {"don't@0+5", "hi@7+2"}},
        // Pieces with digits are not spelt.
        {u"the 3rd mp4 42 files", {"the@0+3", "files@15+5"}},
        {u"a\u2014b/c", {"a@0+1", "b@2+1", "c@4+1"}},
        // Marks belong to the letter before them; offsets count UTF-16 units.
        {u"e\u0301cole na\u00efve \U0001D49Cx", {"e\u0301cole@0+6", "na\u00efve@7+5", "\U0001D49Cx@13+3"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(described(spellingWords(text)), c.words) << text.toStdString();
    }
}

}  // namespace
