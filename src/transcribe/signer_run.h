#pragma once

#include "captions/transcript_snapshot.h"
#include "transcribe/signing_span.h"

#include <QString>
#include <QUuid>

#include <vector>

// One finished signer of a video with several signers. Identified by `id`.
struct SignerRun {
    QUuid id = QUuid::createUuid();
    QString name;
    QString color;  // six hexadecimal digits, red, green, blue, no number sign
    std::vector<TranscriptSnapshot> snapshots;
    double lag = 0;  // the lag setting in force for that run
    double end = 0;  // media time at which that run ended
    SigningSpans spans;
    int words = 0;
};
