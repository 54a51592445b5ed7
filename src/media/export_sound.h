#pragma once

#include "media/aac_reencoder.h"
#include "media/av_handles.h"
#include "media/media_file.h"
#include "media/sound_window.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The sound of an export: every sound track of the source that overlaps the
// video, cut to the overlap and moved by the video's start. AAC, MP3, AC-3,
// E-AC-3 and ALAC are copied as they are; other codecs are encoded again as
// AAC. Sound is read from a file handle of its own, alongside the pictures.
class ExportSound {
public:
    // Throws VideoFailure when the source can't be read again.
    ExportSound(const QString& source, const StreamSpan& video);

    // Adds an output stream for every track kept; before the output's header
    // is written. A track that can neither be copied nor encoded is left out.
    void addStreams(AVFormatContext& output);
    // Writes the sound of the output's first `time` seconds, or all that is
    // left; finish() also writes what the encoders still hold. Both throw
    // CaptionExporter::Failure when the output can't be written.
    void writeUntil(AVFormatContext& output, std::optional<double> time);
    void finish(AVFormatContext& output);

private:
    struct Track {
        AVStream* source = nullptr;
        SoundWindow window;
        AVStream* copy = nullptr;  // the output stream of a copied track
        std::unique_ptr<AacReencoder> reencoder;
        bool done = false;         // past its window
        std::optional<double> lastStart;  // of the last packet taken
    };

    // The end of every track whose length the file doesn't state, found by
    // reading the whole file; the file is opened again afterwards.
    void findTrackEnds(const QString& source, std::vector<std::optional<double>>& ends);
    Track* trackOf(int streamIndex);
    void take(Track& track, AVFormatContext& output);
    void copyPacket(Track& track, AVFormatContext& output);

    FormatContextHandle file_;
    std::vector<Track> tracks_;
    PacketHandle packet_;
    bool pending_ = false;  // packet_ holds a packet read but not yet taken
    bool finished_ = false;
};
