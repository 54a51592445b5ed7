#pragma once

#include "captions/captions.h"

// One signer's part of a transcript, to be joined with the others.
struct Captions::SignerTrack {
    QString name;   // becomes the captions' speaker
    QString color;  // RRGGBB
    Captions captions;
    std::optional<double> end;  // where the signer's transcript ends; caps caption ends
};
