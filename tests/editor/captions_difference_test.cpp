/*
 * Checks the difference between two captions documents, which can be swapped into the one it was
 * made against and swapped out again. The first test changes one thing at a time in the base and
 * asks whether the difference still fits; the second follows a swap there and back and checks
 * which side fits after each.
 */
#include "editor/captions_difference.h"

#include "support/letter_words.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A step made from "abcdef" to "aXcdef" is replayed only over "abcdef":
// over any other document, even one with as many words, it would make a
// document nobody had.
TEST(CaptionsDifferenceTest, FitsOnlyTheDocumentItWasMadeAgainst)
{
    struct Case {
        const char* name;
        std::function<void(Captions&)> change;  // of the base
        bool fits;
    };
    const Case cases[] = {
        {"the base itself", [](Captions&) {}, true},
        {"a word fewer", [](Captions& d) { d.words.pop_back(); }, false},
        {"another text", [](Captions& d) { d.words[4].w = QStringLiteral("Q"); }, false},
        {"another time", [](Captions& d) { d.words[4].t += 0.01; }, false},
        {"an end", [](Captions& d) { d.words[0].e = 2.0; }, false},
        {"a new line", [](Captions& d) { d.words[3].n = true; }, false},
        {"a colour", [](Captions& d) { d.words[0].a = LineInfo{.color = QStringLiteral("FF0000")}; }, false},
        {"a signer", [](Captions& d) { d.words[0].a = LineInfo{.speaker = QStringLiteral("Ana")}; }, false},
        {"another height", [](Captions& d) { d.height = 0.3; }, false},
        {"another place", [](Captions& d) { d.position = Captions::Position::custom; }, false},
        {"names shown", [](Captions& d) { d.showNames = !d.showNames; }, false},
        {"another offset", [](Captions& d) { d.offset = 1.5; }, false},
    };
    // Only the word at index 1 differs between the two, while the cases change words 0, 3 and 4
    // and the document's own settings. A check of the changed word alone would not pass.
    const Captions base = letterWords("abcdef");
    const Captions target = letterWords("aXcdef");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that exactly one change is tested.
        Captions document = base;
        c.change(document);
        EXPECT_EQ(CaptionsDifference::between(base, target).fits(document), c.fits);
    }
}

TEST(CaptionsDifferenceTest, SwappedItFitsTheTargetAndTurnsItBack)
{
    Captions base = letterWords("abcdef");
    base.height = 0.2;
    // One word becomes two here, and position and height change as well, so the swap has to cope
    // with a new word count and with settings outside the words.
    Captions target = letterWords("aXYcdef");
    target.position = Captions::Position::custom;
    target.height = 0.3;
    CaptionsDifference difference = CaptionsDifference::between(base, target);

    Captions document = base;
    difference.swap(document);
    EXPECT_EQ(document, target);
    // After the swap the difference holds the way back, so it fits the target and no longer the
    // base.
    EXPECT_FALSE(difference.fits(base));
    ASSERT_TRUE(difference.fits(document));
    difference.swap(document);
    EXPECT_EQ(document, base);
    EXPECT_TRUE(difference.fits(base));
}

}  // namespace
