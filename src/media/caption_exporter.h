#pragma once

#include "media/caption_export_failure.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

struct CaptionStyle;
struct Captions;

// Writes a copy of a video with captions burned into its picture, as MP4:
// H.264 at a whole frame rate, with the source's sound.
namespace CaptionExporter {

using Progress = std::function<void(double fraction)>;

struct Timing {
    // Progress is reported at most this often.
    std::chrono::duration<double> progressInterval = std::chrono::milliseconds(200);
};

// Writes `output` from `source`: every frame the upright picture with the
// captions of `captions` drawn in `style`, on the picture or on a strip
// added below (or above) it. The document is drawn as given; callers pass
// its lines-at-once form when the user wants it. Blocks the calling thread
// until the file is written: run it on a worker thread. The pictures are
// composed on the queue "tovra.compositor" meanwhile.
//
// `progress` gets the fraction done, 0 to 1, on the main thread (the thread
// of the QCoreApplication, or the calling thread without one), at most once
// per progressInterval and once more with 1 after success. A stop requested
// through `stop` is noticed within a frame.
//
// The file is written under a hidden name next to `output` and takes its
// place only when complete: a failed or stopped export leaves no file
// behind and any earlier file at `output` as it was. Throws Failure.
void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style, const QString& output,
                 const Progress& progress = {}, std::stop_token stop = {}, const Timing& timing = {});

// The whole frame rate of the output for the rate a video states: the rate
// rounded, halves away from zero, when it is above 1 and at most 120; else 30.
int frameRate(std::optional<double> stated);

// The output's size: the picture with a caption strip of `barHeight` rows,
// padded to even sides, which H.264 in 4:2:0 needs.
QSize frameSize(QSize picture, int barHeight);

}  // namespace CaptionExporter
