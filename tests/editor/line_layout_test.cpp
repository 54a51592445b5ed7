/*
 * Applies a set of edits to several sample documents and checks that laying out only what changed
 * gives the same lines as laying out everything. Each edit works on a copy; the difference between
 * copy and original becomes a WordChange, and relaidLines gets it along with the old lines. The
 * full captionLines of the edited copy is the expected answer.
 */
#include "editor_fixture.h"

#include "editor/captions_difference.h"
#include "editor/line_layout.h"

#include <functional>

namespace {

constexpr double hold = 4;

// Captions that end explicitly, captions that end at long pauses or at the
// end of a sentence, and one without any explicit end.
std::vector<Captions> documents()
{
    Captions mixed = document({caption("one two", 0, 1), caption("three four five", 2, 3), caption("six", 4, 5),
                               caption("seven eight", 6, 7)});
    // Indexes count words across all captions: 4 is "five" and 6 is "seven".
    mixed.words[4].e.reset();
    mixed.words[6].e.reset();
    Captions open = mixed;
    for (Word& word : open.words)
        word.e.reset();
    Captions sentences = open;
    sentences.words[1].w += u'.';
    // Moves "three" up close behind "two.", so that the full stop and not a long pause comes
    // between them.
    sentences.words[2].t = 1.1;
    return {mixed, open, sentences, numberedDocument(8)};
}

TEST(LineLayout, RelaidLinesEqualAWholeLayout)
{
    struct Case {
        const char* name;
        std::function<void(Captions&)> edit;
    };
    // The edits reach index 5, so a sample document needs at least six words.
    const Case cases[] = {
        {"first word", [](Captions& d) { d.words.front().w = QStringLiteral("First"); }},
        {"last word", [](Captions& d) { d.words.back().w = QStringLiteral("Last."); }},
        {"middle time", [](Captions& d) { d.words[3].t += 0.05; }},
        {"explicit end added", [](Captions& d) { d.words[3].e = d.words[3].t + 0.2; }},
        {"explicit end removed", [](Captions& d) { d.words[1].e.reset(); }},
        {"words removed", [](Captions& d) { d.words.erase(d.words.begin() + 2, d.words.begin() + 5); }},
        {"first words removed", [](Captions& d) { d.words.erase(d.words.begin(), d.words.begin() + 2); }},
        {"words added", [](Captions& d) {
             // Both new words take the time of the word they follow, which keeps the times in
             // order.
             d.words.insert(d.words.begin() + 3, {Word{.w = QStringLiteral("new"), .t = d.words[2].t},
                                                  Word{.w = QStringLiteral("words"), .t = d.words[2].t}});
         }},
        {"all words removed", [](Captions& d) { d.words.clear(); }},
        {"long pause", [](Captions& d) { d.words[5].t += 3; d.words[5].e.reset(); }},
    };
    for (const Captions& before : documents()) {
        for (const Case& c : cases) {
            Captions after = before;
            c.edit(after);
            const CaptionsDifference difference = CaptionsDifference::between(before, after);
            // With eight different words, "words removed" drops indexes 2 to 4: two words are
            // shared at the start, three at the end, and the old count is 8.
            const WordChange change{difference.sharedAtStart(), difference.sharedAtEnd(), before.wordCount()};
            EXPECT_EQ(relaidLines(after, before.captionLines(hold), change, hold), after.captionLines(hold)) << c.name;
        }
    }
}

}  // namespace
