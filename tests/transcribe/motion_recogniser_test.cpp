/*
 * Drives a MotionRecogniser with made-up movement records and checks the words and signing changes
 * it reports through its callbacks. Records with flag 1 stand for motion and those with flag 0 for
 * stillness; runs of them, counted in records, form words, end signing and end sentences. A text
 * report is a pair: finished sentences first, then the sentence still growing, which moves to the
 * first part once it is ended. The Listener must be attached before the first record, or early
 * reports are lost.
 */
#include "service/motion_recogniser.h"
#include "sign-engine/movement_record.h"

#include <gtest/gtest.h>

namespace {

using Texts = QList<QPair<QString, QString>>;

// One record of motion around a point of the picture (fractions across and down).
struct Motion {
    double x = 0.5;
    double y = 0.5;
    double amount = 0.1;
};

// Fractions must lie within 0 to 1 to fit 16 bits: 0.5 * 65535 = 32767.5 is cut to 32767, and 1
// gives 65535. Fields not set here keep the defaults of the record.
QByteArray recordOf(const Motion& motion)
{
    movement::Record record;
    record.centroidX = quint16(motion.x * 65535);
    record.centroidY = quint16(motion.y * 65535);
    record.amount = quint16(motion.amount * 65535);
    const movement::Bytes bytes = movement::encode(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

class Listener {
public:
    // The callbacks hold a pointer to this object, so it must stay in place and live for as long
    // as the recogniser is fed.
    explicit Listener(MotionRecogniser& recogniser)
    {
        recogniser.onText = [this](const QString& done, const QString& current) { texts.append({done, current}); };
        recogniser.onSigning = [this](bool on) { signing.append(on); };
    }
    Texts texts;
    QList<bool> signing;
};

// Times advance by 1/15 s and start again from 0 on each call, so two calls in a row do not form
// one continuous clock.
void moving(MotionRecogniser& recogniser, int records, const Motion& motion = {})
{
    for (int i = 0; i < records; ++i)
        recogniser.movement(i / 15.0, 1, recordOf(motion));
}

void still(MotionRecogniser& recogniser, int records)
{
    for (int i = 0; i < records; ++i)
        recogniser.movement(i / 15.0, 0, recordOf({.amount = 0}));
}

TEST(MotionRecogniser, StillnessGivesNothing)
{
    MotionRecogniser recogniser;
    const Listener listener(recogniser);
    still(recogniser, 100);
    EXPECT_TRUE(listener.texts.isEmpty());
    EXPECT_TRUE(listener.signing.isEmpty());
}

TEST(MotionRecogniser, RunsOfMotionGiveWordsAndStillnessEndsTheSentence)
{
    MotionRecogniser recogniser;
    const Listener listener(recogniser);
    moving(recogniser, 13);  // two words of six records; the one left over is a twitch
    ASSERT_EQ(listener.texts.size(), 2);
    EXPECT_EQ(listener.signing, QList<bool>{true});
    const QString firstWord = listener.texts[0].second;
    EXPECT_FALSE(firstWord.isEmpty());
    EXPECT_TRUE(firstWord[0].isUpper());
    EXPECT_TRUE(listener.texts[1].second.startsWith(firstWord + u' '));

    still(recogniser, 4);
    EXPECT_EQ(listener.signing, QList<bool>{true});
    // This is the fifth still record in a row: it turns signing off but leaves the text alone.
    still(recogniser, 1);
    EXPECT_EQ(listener.signing, (QList<bool>{true, false})) << "a short stillness ends signing";
    EXPECT_EQ(listener.texts.size(), 2);
    // By now 4 + 1 + 7 = 12 still records have come, enough to end the sentence. The leftover
    // thirteenth motion record added no word, so the text only gains its full stop.
    still(recogniser, 7);
    ASSERT_EQ(listener.texts.size(), 3) << "a longer one ends the sentence";
    EXPECT_EQ(listener.texts[2], (QPair<QString, QString>{listener.texts[1].second + u'.', QString()}));
}

TEST(MotionRecogniser, TheSameMotionGivesTheSameWordsAndOtherMotionOthers)
{
    const auto wordsOf = [](const Motion& motion) {
        MotionRecogniser recogniser;
        const Listener listener(recogniser);
        // 18 records make three words of six; end() then moves them to the first part of the last
        // report. A new recogniser for each call keeps earlier words out of the comparison.
        moving(recogniser, 18, motion);
        recogniser.end();
        return listener.texts.last().first;
    };
    const QString upperLeft = wordsOf({.x = 0.1, .y = 0.1});
    EXPECT_EQ(upperLeft.split(u' ').size(), 3);
    EXPECT_EQ(wordsOf({.x = 0.1, .y = 0.1}), upperLeft);
    EXPECT_NE(wordsOf({.x = 0.9, .y = 0.9}), upperLeft);
    EXPECT_NE(wordsOf({.x = 0.1, .y = 0.1, .amount = 0.6}), upperLeft);
}

TEST(MotionRecogniser, EndSettlesAShortRunAndClearForgets)
{
    MotionRecogniser recogniser;
    const Listener listener(recogniser);
    // Four records are too few for a word while motion goes on, yet end() makes a sentence of
    // them.
    moving(recogniser, 4);
    EXPECT_TRUE(listener.texts.isEmpty());
    recogniser.end();
    ASSERT_EQ(listener.texts.size(), 1);
    const QString sentence = listener.texts[0].first;
    EXPECT_TRUE(sentence.endsWith(u'.'));
    EXPECT_EQ(listener.texts[0].second, QString());

    recogniser.clear();
    moving(recogniser, 6);
    ASSERT_EQ(listener.texts.size(), 2);
    EXPECT_EQ(listener.texts[1].first, QString()) << "the sentence before the clear is gone";
}

TEST(MotionRecogniser, RecordsOfAnotherSizeAreIgnored)
{
    MotionRecogniser recogniser;
    const Listener listener(recogniser);
    // At the right size, 20 moving records would give three words; one byte short, they do not
    // even turn signing on.
    for (int i = 0; i < 20; ++i)
        recogniser.movement(0, 1, QByteArray(1039, '\0'));
    EXPECT_TRUE(listener.signing.isEmpty());
    EXPECT_TRUE(listener.texts.isEmpty());
}

}  // namespace
