/*
 * Applies long random sequences of caption edits and checks after each step that the document
 * still obeys its structural rules. One seeded generator feeds the starting document, the choice
 * of edit and its arguments, so the seed in a failure message is enough to replay the run. Any
 * draw added, removed or moved changes everything that follows it for that seed. The checker
 * returns a description of the first rule it finds broken, and the test stops there with the names
 * of the edits done so far.
 */
#include "caption_fixtures.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr double hold = 4;

// Random documents and edits, the same on every run.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : random_(seed) {}

    // A document as the editor holds one: opened files and handed-over
    // transcripts are repaired first, which fixes their caption breaks, so
    // that moving words in time never regroups them.
    Captions document()
    {
        Captions captions;
        // Word times include the offset: at 1.5, a word timed 2 s shows at 0.5 s. Using both
        // offsets exercises the edits that take document times and those that take times with the
        // offset removed.
        captions.offset = chance(0.5) ? 0 : 1.5;
        captions.fixedLines = true;
        captions.wordTimed = chance(0.8);
        double t = uniform(0, 3);
        const int count = integer(0, 30);
        for (int i = 0; i < count; ++i) {
            Word word{.w = vocabulary(), .t = t};
            // A joined word leaves t where it is and so shares the time of the word before. The
            // first word has none before it and is not joined here.
            if (i > 0 && chance(0.15)) {
                word.j = true;
            } else {
                t += chance(0.2) ? uniform(1.5, 4) : uniform(0, 0.8);
                word.t = t;
            }
            if (chance(0.1))
                word.b = true;
            if (chance(0.1))
                word.n = true;
            if (chance(0.15))
                word.a = speaker(chance(0.5) ? "Ann" : "Ben", chance(0.5) ? std::optional<QString>("FF0000") : std::nullopt);
            captions.words.push_back(word);
            if (chance(0.15))
                captions.words.back().e = t + uniform(0.1, 1);
        }
        // The repair leaves no caption running into the next.
        for (std::size_t i = 0; i + 1 < captions.words.size(); ++i) {
            // An end of 2.6 before a word at 2.3 becomes 2.3. As starts never go down in this
            // list, the cut cannot put an end before its own word's start.
            if (captions.words[i].e)
                captions.words[i].e = std::min(*captions.words[i].e, captions.words[i + 1].t);
        }
        // Has to follow the setting of ends: with fixed lines these decide which words start
        // captions, and a caption's first word may not be joined or begin a screen.
        captions.normalizeFlags();
        return captions;
    }

    // Picks one of thirteen kinds of edit, applies it and returns its name for the failure
    // message. The captions are read afresh on each call, because a Segment refers to words by
    // index and an earlier edit may have moved them. Edits that need a caption fall through to
    // "nothing" when there is none.
    QString describeAndApply(Captions& captions)
    {
        const std::vector<Segment> segments = captions.segments();
        const std::optional<Segment> segment =
            segments.empty() ? std::nullopt
                             : std::optional(segments[std::size_t(integer(0, int(segments.size()) - 1))]);
        const int words = segment ? int(splitWords(segment->text).size()) : 0;
        const double end = captions.words.empty() ? 5 : captions.words.back().t + 3;
        // A document time at or after the picture's start, like the playhead's.
        const double time = captions.offset + uniform(0, end);
        switch (integer(0, 12)) {
        case 0:
            if (!segment)
                break;
            captions.replaceText(*segment, text());
            return "replaceText";
        case 1: {
            // One to three letters of a word make matches inside words likely, and an empty
            // replacement can leave a caption without words.
            const QString find = vocabulary().left(integer(1, 3));
            captions.replaceAll(find, chance(0.3) ? QString() : text());
            return "replaceAll " + find;
        }
        case 2:
            // Both ends of the range, -1 and wordCount(), name no word, so indexes just outside
            // the document are tried too.
            captions.setSpeaker(integer(-1, captions.wordCount()), "Cy", std::nullopt);
            captions.setColor(integer(-1, captions.wordCount()), chance(0.5) ? std::optional<QString>("00FF00") : std::nullopt);
            return "setSpeaker";
        case 3:
            if (!segment)
                break;
            // The second time can lie up to one second before the first, so reversed ranges are
            // tried as well.
            captions.setTimes(*segment, time, time + uniform(-1, 4), hold);
            return QStringLiteral("setTimes %1").arg(time);
        case 4:
            if (!segment)
                break;
            captions.splitAtWord(*segment, integer(0, words), hold);
            return "splitAtWord";
        case 5:
            if (!segment)
                break;
            captions.moveWord(*segment, integer(0, words - 1), time, hold);
            return QStringLiteral("moveWord %1").arg(time);
        case 6:
            if (!segment)
                break;
            captions.spreadWords(*segment, chance(0.5), hold);
            return "spreadWords";
        case 7:
            // Takes the time without the offset, as splitAtTime does, while setTimes and moveWord
            // take the document time.
            captions.insertText(text(), time - captions.offset, hold);
            return QStringLiteral("insertText %1").arg(time);
        case 8:
            captions.shiftTimes(integer(0, int(segments.size())), integer(0, 3), chance(0.3), uniform(-5, 5), hold);
            return "shiftTimes";
        case 9:
            if (!segment)
                break;
            captions.joinNext(*segment);
            return "joinNext";
        case 10:
            if (!segment)
                break;
            captions.splitAtTime(*segment, time - captions.offset, hold);
            return QStringLiteral("splitAtTime %1").arg(time);
        case 11:
            captions.repair(chance(0.5) ? hold : 0);
            return "repair";
        default:
            captions.sortSegments();
            return "sortSegments";
        }
        return "nothing";
    }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Both bounds are included. The distribution requires low <= high, so an empty range such as 0
    // to -1 yields 0 instead of undefined behaviour.
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(random_); }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    QString vocabulary()
    {
        static const char* const words[] = {"a", "hello", "Hello,", "there.", "why?", "é", "cafe\u0301",
                                            "İstanbul", "well-known", "x", "sign", "words"};
        return QString::fromUtf8(words[integer(0, int(std::size(words)) - 1)]);
    }

    QString text()
    {
        QString result;
        const int count = integer(0, 5);
        for (int i = 0; i < count; ++i)
            result += vocabulary() + QChar(chance(0.2) ? u'\n' : u' ');
        return result;
    }

    std::mt19937 random_;
};

// What every edit keeps true of a document.
std::optional<QString> brokenInvariant(const Captions& captions)
{
    const std::vector<Word>& words = captions.words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        if (splitWords(word.w) != QStringList{word.w})
            return QStringLiteral("word %1 is empty or holds white space").arg(i);
        // Comes before the order checks because each comparison with NaN is false, which would let
        // such a time pass them.
        if (!std::isfinite(word.t) || (word.e && !std::isfinite(*word.e)))
            return QStringLiteral("word %1 has a time that is not a number").arg(i);
        if (word.e && *word.e < word.t)
            return QStringLiteral("word %1 ends before it starts").arg(i);
        if (i > 0 && word.t < words[i - 1].t)
            return QStringLiteral("word %1 starts before the word ahead of it").arg(i);
        // The times are compared exactly, as a joined word takes over the very value of the word
        // before it. The document's first word is covered by the caption check below.
        if (word.joined() && i > 0 && (word.t != words[i - 1].t || word.beginsScreen()))
            return QStringLiteral("joined word %1 has its own time or a new screen").arg(i);
    }
    for (const Segment& segment : captions.segments()) {
        const Word& first = words[std::size_t(segment.id)];
        if (first.joined() || first.beginsScreen())
            return QStringLiteral("caption at word %1 starts with a joined word or a new screen").arg(segment.id);
    }
    return std::nullopt;
}

TEST(EditProperties, RandomEditsKeepTheDocumentConsistent)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        RandomEdits edits(seed);
        Captions captions = edits.document();
        // Checks the generated document first, so that a fault in the generator is not blamed on
        // an edit.
        ASSERT_EQ(brokenInvariant(captions), std::nullopt) << "seed " << seed << " before editing";
        QStringList done;
        for (int step = 0; step < 40; ++step) {
            done.append(edits.describeAndApply(captions));
            const std::optional<QString> broken = brokenInvariant(captions);
            ASSERT_EQ(broken, std::nullopt) << "seed " << seed << " after " << done.join(u", ").toStdString();
        }
    }
}

}  // namespace
