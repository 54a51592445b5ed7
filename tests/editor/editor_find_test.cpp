/*
 * Checks searching, replacing and spelling in the captions. findNext() and nextTypo() both look
 * round from the caption after the selection, select what they find and move the playhead to its
 * start; replaceAll() changes the whole document as one undo step. Spelling answers are cached by
 * text, and the tests teach the shared spelling fake new words to see when an old answer is still
 * used and when it is asked again.
 */
#include "editor_fixture.h"

namespace {

using EditorFind = EditorTest;

// Captions 0 to 3, starting at 0, 2, 4 and 6 s.
Captions fourCaptions()
{
    return document({caption("Alpha one", 0, 1.5), caption("beta two", 2, 3.5), caption("alpha three", 4, 5.5),
                     caption("gamma", 6, 7.5)});
}

TEST_F(EditorFind, LooksFromTheCaptionAfterTheSelectionRoundToTheSelectedOne)
{
    open(fourCaptions());
    // With caption 2 selected the search looks at 3 and then 0, where "alpha" is found. The
    // selected caption comes last, so it is found again only when no other matches.
    const struct {
        std::optional<int> selected;
        const char* search;
        int found;
    } cases[] = {
        {std::nullopt, "alpha", 0},
        {0, "alpha", 2},
        {2, "alpha", 0},
        // The last caption selected: the first is looked at first.
        {3, "a", 0},
        // Found only in the selected caption: selected again.
        {3, "gamma", 3},
        {1, "two", 1},
        // Ignoring case, anywhere in the text.
        {std::nullopt, "ALPHA", 0},
        {0, "ETA T", 1},
        {std::nullopt, "HA TH", 2},
    };
    for (const auto& c : cases) {
        model.select(c.selected, false);
        // Puts the playhead away from the captions' starts, so that the check below shows the
        // search moved it, even when the same caption is selected again.
        model.playback().seek(99);
        model.find().findNext(QString::fromUtf8(c.search));
        EXPECT_EQ(model.selection(), c.found) << c.search;
        EXPECT_EQ(model.playback().playhead(), model.document().lines()[std::size_t(c.found)].start) << c.search;
    }
    EXPECT_EQ(model.message(), QString());
}

TEST_F(EditorFind, SaysWhenNothingMatchesAndIgnoresAnEmptySearch)
{
    open(fourCaptions());
    model.select(1, false);
    // An empty search leaves the selection alone and gives no message, unlike a text that is not
    // found.
    model.find().findNext(QString());
    EXPECT_EQ(model.message(), QString());
    EXPECT_EQ(model.selection(), 1);

    model.find().findNext(QStringLiteral("delta"));
    EXPECT_EQ(model.message(), QStringLiteral("\"delta\" isn't in the captions."));
    EXPECT_EQ(model.selection(), 1);
}

TEST_F(EditorFind, ReplacesEverywhereAsOneStep)
{
    // Occurrences are counted, not captions, and case is ignored: "A" stands twice in "Alpha one",
    // once in "beta two", twice in "alpha three" and twice in "gamma", 7 in all.
    const struct {
        const char* find;
        const char* replacement;
        int count;
        QStringList texts;  // empty: unchanged, and no step
    } cases[] = {
        {"alpha", "omega", 2, {"omega one", "beta two", "omega three", "gamma"}},
        {"A", "", 7, {"lph one", "bet two", "lph three", "gmm"}},
        // A caption left without words goes.
        {"gamma", "", 1, {"Alpha one", "beta two", "alpha three"}},
        {"delta", "x", 0, {}},
        {"", "x", 0, {}},
        // Every occurrence counts although nothing changes.
        {"beta", "beta", 1, {}},
    };
    for (const auto& c : cases) {
        open(fourCaptions());
        stack.clear();
        // Starts at a value no count can have, so that an expected 0 has to be written by
        // replaceAll().
        int count = -1;
        model.find().replaceAll(QStringLiteral("Replace All"), QString::fromUtf8(c.find), QString::fromUtf8(c.replacement),
                         count);
        EXPECT_EQ(count, c.count) << c.find;
        if (c.texts.isEmpty()) {
            EXPECT_EQ(stack.count(), 0) << c.find;
            EXPECT_EQ(lineTexts(model), (QStringList{"Alpha one", "beta two", "alpha three", "gamma"}));
            continue;
        }
        EXPECT_EQ(lineTexts(model), c.texts) << c.find;
        // An ASSERT, because text(0) and the undo below need that one step.
        ASSERT_EQ(stack.count(), 1) << c.find;
        EXPECT_EQ(stack.text(0), QStringLiteral("Replace All"));
        stack.undo();
        EXPECT_EQ(lineTexts(model), (QStringList{"Alpha one", "beta two", "alpha three", "gamma"}));
    }
}

TEST_F(EditorFind, CountsAndCachesMisspeltCaptions)
{
    open(document({caption("hello world", 0, 1.5), caption("helo world", 2, 3.5), caption("the cat", 4, 5.5),
                   caption("xyzzy", 6, 7.5)}));
    // Captions are counted, not words: "helo world" and "xyzzy".
    EXPECT_EQ(model.find().typoCount(), 2);
    EXPECT_TRUE(model.find().isTypo(QStringLiteral("xyzzy")));
    EXPECT_FALSE(model.find().isTypo(QStringLiteral("the cat")));

    // Answers stay cached until emptied.
    spelling.learn(QStringLiteral("xyzzy"));
    // The word is known by now, but the old answer stands until the cache is cleared. Then only
    // "helo world" is left.
    EXPECT_TRUE(model.find().isTypo(QStringLiteral("xyzzy")));
    EXPECT_EQ(model.find().typoCount(), 2);
    model.find().clearTypoCache();
    EXPECT_EQ(model.find().typoCount(), 1);
}

TEST_F(EditorFind, NextTypoAsksAfreshAndLooksRoundFromTheSelection)
{
    open(document({caption("hello world", 0, 1.5), caption("helo world", 2, 3.5), caption("the cat", 4, 5.5),
                   caption("xyzzy", 6, 7.5)}));
    // From caption 1 the search passes "the cat", which is spelt right, and stops at 3.
    model.select(1, false);
    model.find().nextTypo();
    EXPECT_EQ(model.selection(), 3);
    EXPECT_EQ(model.playback().playhead(), 6);

    // The cached answer for "xyzzy" is asked again.
    EXPECT_EQ(model.find().typoCount(), 2);
    spelling.learn(QStringLiteral("xyzzy"));
    // From caption 3 it goes round to 0, which is spelt right, and stops at 1.
    model.find().nextTypo();
    EXPECT_EQ(model.selection(), 1);
    EXPECT_EQ(model.playback().playhead(), 2);

    // No misspelt caption: the selection stays.
    spelling.learn(QStringLiteral("helo"));
    // Earlier answers would still name captions 1 and 3. That the selection stays at 2 shows that
    // both were asked again.
    model.select(2, false);
    model.find().nextTypo();
    EXPECT_EQ(model.selection(), 2);
    EXPECT_EQ(model.message(), QString());
}

}  // namespace
