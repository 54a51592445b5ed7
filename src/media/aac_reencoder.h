#pragma once

#include "media/av_handles.h"
#include "media/sound_window.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <memory>

// Decodes one sound track and encodes the samples of its window again as
// AAC, for tracks whose codec an MP4 file doesn't carry.
class AacReencoder {
public:
    // Adds the AAC stream to the output (before its header is written);
    // nothing when the track can't be decoded or no AAC encoder is at hand.
    static std::unique_ptr<AacReencoder> make(const AVStream& source, AVFormatContext& output,
                                              const SoundWindow& window);

    // Packets of the track in file order. Both throw
    // CaptionExporter::Failure when the output can't be written.
    void add(const AVPacket& packet) { add(&packet); }
    // Writes what the codecs still hold.
    void finish();

private:
    struct ResamplerFreer {
        void operator()(SwrContext* context) const { swr_free(&context); }
    };
    struct FifoFreer {
        void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
    };

    AacReencoder() = default;

    void add(const AVPacket* packet);  // none: the end of the track
    void take(const AVFrame& decoded);
    void resample(const uint8_t* const* input, int count);
    void encodeWhole(bool all);
    void send(const AVFrame* frame);

    AVFormatContext* output_ = nullptr;
    AVStream* stream_ = nullptr;
    AVRational sourceTimeBase_{};
    SoundWindow window_;
    CodecContextHandle decoder_;
    CodecContextHandle encoder_;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    std::unique_ptr<AVAudioFifo, FifoFreer> fifo_;
    FrameHandle decoded_;
    FrameHandle resampled_;
    PacketHandle packet_;
    double expected_ = 0;  // file time of the next decoded sample, for frames without one
    int64_t nextPts_ = 0;  // of the next encoded sample, in samples
};
