#pragma once

#include "service/recogniser.h"

#include <QStringList>

// The stand-in service's recogniser: it makes words from the motion the
// stand-in sign engine measures, the same words for the same records. A run
// of moving records (flag bit 0) gives a word for every `recordsPerWord` of
// them, and one more for a shorter rest; the word is picked by where the
// motion was and how strong. Signing is on from the first moving record and
// off after a short stillness; a longer stillness ends the sentence. Counts
// are in records, which the application sends 15 a second.
class MotionRecogniser : public Recogniser {
public:
    struct Rules {
        int recordsPerWord = 6;
        int shortestWord = 3;           // records: a shorter run is a twitch, not a word
        int stillnessEndsSigning = 5;   // records
        int stillnessEndsSentence = 12; // records
    };

    MotionRecogniser();
    explicit MotionRecogniser(Rules rules);

    void movement(double time, quint8 flag, QByteArrayView record) override;
    void end() override;
    void clear() override;

private:
    void moving(QByteArrayView record);
    void still();
    void addWord();
    void endSentence();
    void publish();

    const Rules rules_;
    QStringList done_;   // finished sentences
    QStringList words_;  // the sentence in progress
    bool signing_ = false;
    int stillRun_ = 0;
    int wordRecords_ = 0;  // moving records since the last word
    double sumX_ = 0;      // their motion centroids and amounts
    double sumY_ = 0;
    double sumAmount_ = 0;
};
