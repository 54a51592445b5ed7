/*
 * Merges two edited copies of one document and checks the outcome: changes to separate words are
 * combined, overlapping ones give no result, and settings are taken from a side that changed them.
 * Documents are spelt as letters so that a case reads at a glance.
 */
#include "editor/merged_changes.h"

#include "support/letter_words.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QString letters(const Captions& document)
{
    QString text;
    for (const Word& word : document.words)
        text += word.w;
    return text;
}

TEST(MergedChangesTest, MakesChangesToDifferentWordsTogether)
{
    // In the third case ours turns "b" into "XYZ" and theirs turns "ef" into "Q", so both fit. In
    // the last, ours replaces "bc" and theirs "cd"; both claim "c", so there is no merge.
    struct Case {
        const char* ours;
        const char* theirs;
        std::optional<QString> merged;
    };
    // Both changed "abcdef".
    const Case cases[] = {
        {"aXcdef", "abcdeY", "aXcdeY"},
        {"abcdeY", "aXcdef", "aXcdeY"},
        {"aXYZcdef", "abcdQ", "aXYZcdQ"},
        {"abcdQ", "aXYZcdef", "aXYZcdQ"},
        {"abcdef", "aXcdef", "aXcdef"},
        {"aXcdef", "abcdef", "aXcdef"},
        {"aXcdef", "aYcdef", std::nullopt},
        {"aXXdef", "abYYef", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ours << " " << c.theirs);
        const std::optional<Captions> merged = mergedChanges(letterWords("abcdef"), letterWords(c.ours), letterWords(c.theirs));
        ASSERT_EQ(merged.has_value(), c.merged.has_value());
        if (merged)
            EXPECT_EQ(letters(*merged), *c.merged);
    }
}

TEST(MergedChangesTest, KeepsTheSettingsEitherSideChanged)
{
    Captions ours = letterWords("abc");
    ours.showNames = !ours.showNames;
    Captions theirs = letterWords("abX");
    EXPECT_EQ(mergedChanges(letterWords("abc"), ours, theirs)->showNames, ours.showNames);
    theirs.offset = 4;
    const Captions merged = *mergedChanges(letterWords("abc"), ours, theirs);
    // Once theirs has changed a setting too, its settings win as a whole: the offset is 4 and the
    // showNames flipped in ours is lost.
    EXPECT_EQ(merged.offset, 4);
    EXPECT_EQ(merged.showNames, letterWords("abc").showNames);
}

}  // namespace
