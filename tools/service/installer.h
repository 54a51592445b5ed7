#pragma once

#include <QByteArray>

#include <chrono>

// The installer the stand-in service hands out, and how it goes wrong on
// purpose.
struct Installer {
    QByteArray body;
    bool announceSize = true;     // send Content-Length; without it the body ends when the connection does
    qsizetype announcedSize = -1; // a Content-Length other than the body's size
    qsizetype dropAfter = -1;     // the connection ends after this many bytes of the body
    qsizetype holdAfter = -1;     // the body stops after this many bytes until released
    qsizetype pieceSize = 16 * 1024;
    std::chrono::milliseconds pieceDelay{0};  // between two pieces: a slow body
};
