/*
 * Makes text from movement records: position and strength are summed over a run of moving records,
 * and their averages pick a word from a fixed list. movement() passes each record to moving() or
 * still(), which end words, signing and sentences by counting records, not by the time given.
 * Words gather in words_ until endSentence() moves them to done_, and publish() hands out both.
 */
#include "service/motion_recogniser.h"

#include "sign-engine/movement_record.h"

#include <array>
#include <cmath>

namespace {

const std::array<const char*, 24> vocabulary{
    "hello", "thank", "you",  "please", "today",  "friend", "family",  "work",
    "home",  "learn", "sign", "happy",  "morning", "name",  "what",    "where",
    "good",  "water", "book", "school", "help",   "again",  "tomorrow", "together",
};

constexpr quint8 movingFlag = 0x01;

}  // namespace

MotionRecogniser::MotionRecogniser() : MotionRecogniser(Rules{}) {}

MotionRecogniser::MotionRecogniser(Rules rules) : rules_(rules) {}

void MotionRecogniser::movement(double, quint8 flag, QByteArrayView record)
{
    // decode() gets a bare pointer without a length, so the size must be settled first.
    if (record.size() != qsizetype(movement::recordSize))
        return;  // not the stand-in engine's
    if (flag & movingFlag)
        moving(record);
    else
        still();
}

void MotionRecogniser::moving(QByteArrayView record)
{
    const movement::Record measured = movement::decode(reinterpret_cast<const std::uint8_t*>(record.data()));
    stillRun_ = 0;
    if (!signing_) {
        signing_ = true;
        if (onSigning)
            onSigning(true);
    }
    ++wordRecords_;
    sumX_ += measured.centroidX / 65535.0;
    sumY_ += measured.centroidY / 65535.0;
    sumAmount_ += measured.amount / 65535.0;
    if (wordRecords_ >= rules_.recordsPerWord) {
        addWord();
        publish();
    }
}

void MotionRecogniser::still()
{
    ++stillRun_;
    // Only the first still record can finish a word. With the default rules, 8 moving records give
    // one word at the sixth, and the remaining 2 are too few for another and are thrown away
    // below.
    if (stillRun_ == 1 && wordRecords_ >= rules_.shortestWord) {
        addWord();
        publish();
    }
    wordRecords_ = 0;
    sumX_ = sumY_ = sumAmount_ = 0;
    if (signing_ && stillRun_ >= rules_.stillnessEndsSigning) {
        signing_ = false;
        if (onSigning)
            onSigning(false);
    }
    if (!words_.isEmpty() && stillRun_ >= rules_.stillnessEndsSentence) {
        endSentence();
        publish();
    }
}

// The word depends on the motion's region (a 3 × 3 split of the picture),
// its strength, and the word's place in the sentence.
void MotionRecogniser::addWord()
{
    const double records = wordRecords_;
    // The cap is for an average of exactly 1.0, which would give column 3 of 0 to 2.
    const int column = std::min(2, int(sumX_ / records * 3));
    const int row = std::min(2, int(sumY_ / records * 3));
    const int strength = std::min(4, int(std::sqrt(sumAmount_ / records) * 10));
    // A first word with both averages at 0.5 and an amount of 0.1 has column 1, row 1 and strength
    // 3: 4 * 7 + 3 * 3 + 0 = 37, and 37 % 24 = 13, "name". The same motion as the second word
    // gives 14, "what".
    const std::size_t index = std::size_t((row * 3 + column) * 7 + strength * 3 + words_.size()) % vocabulary.size();
    words_.append(QString::fromLatin1(vocabulary[index]));
    wordRecords_ = 0;
    sumX_ = sumY_ = sumAmount_ = 0;
}

void MotionRecogniser::endSentence()
{
    if (words_.isEmpty())
        return;
    QString sentence = words_.join(u' ') + u'.';
    sentence[0] = sentence[0].toUpper();
    done_.append(sentence);
    words_.clear();
}

void MotionRecogniser::publish()
{
    if (!onText)
        return;
    QString current = words_.join(u' ');
    if (!current.isEmpty())
        current[0] = current[0].toUpper();
    onText(done_.join(u' '), current);
}

void MotionRecogniser::end()
{
    // A run shorter than the shortest word is dropped; the text is published even if nothing
    // changed.
    if (wordRecords_ >= rules_.shortestWord)
        addWord();
    wordRecords_ = 0;
    sumX_ = sumY_ = sumAmount_ = 0;
    endSentence();
    publish();
}

// Leaves signing_ and stillRun_ as they are and publishes nothing, so the next text goes out with
// the next word.
void MotionRecogniser::clear()
{
    done_.clear();
    words_.clear();
    wordRecords_ = 0;
    sumX_ = sumY_ = sumAmount_ = 0;
}
