/*
 * Turns the packets of one sound track into AAC packets in the output file. Each decoded frame is
 * cut to the window, converted to the encoder's rate, format and layout, and gathered in a FIFO
 * from which the encoder gets frames of the size it wants. Everything is opened in make except the
 * resampler, which waits for the first frame inside the window. Output times are counted in
 * encoded samples, and finish must come last, once, to drain each stage in turn.
 */
#include "media/aac_reencoder.h"

#include "media/output_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int fallbackRate = 48000;
constexpr int64_t bitsPerChannel = 96000;

int outputRate(const AVCodec& aac, int sourceRate)
{
    // The list ends with a zero and may be missing altogether; both cases lead to the fallback
    // rate.
    for (const int* rate = aac.supported_samplerates; rate && *rate; ++rate) {
        if (*rate == sourceRate)
            return sourceRate;
    }
    return fallbackRate;
}

// Mono and stereo stay as they are; wider sound keeps its layout when AAC
// has it, else it is mixed down to stereo.
AVChannelLayout outputLayout(const AVCodec& aac, const AVChannelLayout& source)
{
    AVChannelLayout layout{};
    if (source.nb_channels > 2) {
        for (const AVChannelLayout* known = aac.ch_layouts; known && known->nb_channels; ++known) {
            if (av_channel_layout_compare(known, &source) == 0) {
                av_channel_layout_copy(&layout, known);
                return layout;
            }
        }
    }
    // Six channels without a matching layout become 2, and a single channel stays 1.
    av_channel_layout_default(&layout, std::clamp(source.nb_channels, 1, 2));
    return layout;
}

}  // namespace

std::unique_ptr<AacReencoder> AacReencoder::make(const AVStream& source, AVFormatContext& output,
                                                 const SoundWindow& window)
{
    const AVCodec* const decoding = avcodec_find_decoder(source.codecpar->codec_id);
    const AVCodec* const aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!decoding || !aac || !aac->sample_fmts)
        return nullptr;
    std::unique_ptr<AacReencoder> reencoder(new AacReencoder);
    reencoder->decoder_.reset(avcodec_alloc_context3(decoding));
    AVCodecContext* const decoder = reencoder->decoder_.get();
    if (!decoder || avcodec_parameters_to_context(decoder, source.codecpar) < 0)
        return nullptr;
    // The decoder needs the unit of the packets' timestamps when it has to adjust them, for
    // example after skipping samples.
    decoder->pkt_timebase = source.time_base;
    if (avcodec_open2(decoder, decoding, nullptr) < 0 || decoder->sample_rate <= 0 || decoder->ch_layout.nb_channels <= 0)
        return nullptr;

    reencoder->encoder_.reset(avcodec_alloc_context3(aac));
    AVCodecContext* const encoder = reencoder->encoder_.get();
    if (!encoder)
        return nullptr;
    encoder->sample_fmt = aac->sample_fmts[0];
    encoder->sample_rate = outputRate(*aac, decoder->sample_rate);
    encoder->ch_layout = outputLayout(*aac, decoder->ch_layout);
    // Stereo gets 192000 bits per second.
    encoder->bit_rate = bitsPerChannel * encoder->ch_layout.nb_channels;
    // One tick is one sample, which lets nextPts_ simply count samples.
    encoder->time_base = {1, encoder->sample_rate};
    // Formats with this flag keep the codec's setup data in the file header instead of in the
    // packets. The encoder must know before it is opened.
    if (output.oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, aac, nullptr) < 0)
        return nullptr;

    reencoder->fifo_.reset(av_audio_fifo_alloc(encoder->sample_fmt, encoder->ch_layout.nb_channels, encoder->frame_size));
    reencoder->decoded_ = makeFrame();
    reencoder->resampled_ = makeFrame();
    reencoder->packet_ = makePacket();
    // Added only after both codecs have opened, so a codec that fails leaves the output's streams
    // untouched.
    AVStream* const stream = avformat_new_stream(&output, nullptr);
    if (!reencoder->fifo_ || !reencoder->decoded_ || !reencoder->resampled_ || !reencoder->packet_ || !stream
        || avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
        return nullptr;
    stream->time_base = encoder->time_base;
    reencoder->output_ = &output;
    reencoder->stream_ = stream;
    reencoder->sourceTimeBase_ = source.time_base;
    reencoder->window_ = window;
    reencoder->expected_ = window.from;
    // A window from 2.5 s with a shift of 2 s starts at 0.5 s in the output, which is 24000 at
    // 48000 Hz.
    reencoder->nextPts_ = std::llround((window.from - window.shift) * encoder->sample_rate);
    return reencoder;
}

void AacReencoder::add(const AVPacket* packet)
{
    // A packet the decoder refuses loses only its own samples.
    if (avcodec_send_packet(decoder_.get(), packet) < 0)
        return;
    // One packet may yield no frame or several, so the decoder is read until it has nothing more
    // to give.
    while (avcodec_receive_frame(decoder_.get(), decoded_.get()) == 0) {
        take(*decoded_);
        av_frame_unref(decoded_.get());
    }
}

void AacReencoder::take(const AVFrame& decoded)
{
    const int rate = decoded.sample_rate > 0 ? decoded.sample_rate : decoder_->sample_rate;
    // A frame without a timestamp is taken to begin where the one before it ended.
    const double start = decoded.pts != AV_NOPTS_VALUE ? double(decoded.pts) * av_q2d(sourceTimeBase_) : expected_;
    expected_ = start + double(decoded.nb_samples) / rate;
    // For a window from 1.0 s, a frame of 1024 samples starting at 0.99 s at 48000 Hz gives first
    // = 480. If the window goes on beyond the frame, end is clamped to 1024 and 544 samples are
    // used.
    const int first = int(std::clamp<int64_t>(std::llround((window_.from - start) * rate), 0, decoded.nb_samples));
    const int end = int(std::clamp<int64_t>(std::llround((window_.to - start) * rate), 0, decoded.nb_samples));
    if (end <= first)
        return;

    if (!resampler_) {
        AVChannelLayout layout{};
        // The resampler needs to know which channel is which, so a layout that gives only a count
        // is replaced by the default one for that count.
        if (av_channel_layout_check(&decoded.ch_layout) && decoded.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_copy(&layout, &decoded.ch_layout);
        else
            av_channel_layout_default(&layout, decoded.ch_layout.nb_channels);
        SwrContext* made = nullptr;
        const int status = swr_alloc_set_opts2(&made, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                                               &layout, AVSampleFormat(decoded.format), rate, 0, nullptr);
        av_channel_layout_uninit(&layout);
        resampler_.reset(made);
        if (status < 0 || swr_init(made) < 0) {
            // Left empty so that the next frame in the window tries again.
            resampler_.reset();
            return;
        }
    }

    const AVSampleFormat format = AVSampleFormat(decoded.format);
    // A planar format has one channel per plane, a packed one interleaves them all in a single
    // plane. Skipping 480 samples of 16-bit stereo is 1920 bytes when packed and 960 in each plane
    // when planar.
    const int skip = first * av_get_bytes_per_sample(format) * (av_sample_fmt_is_planar(format) ? 1 : decoded.ch_layout.nb_channels);
    const int planes = av_sample_fmt_is_planar(format) ? decoded.ch_layout.nb_channels : 1;
    std::vector<const uint8_t*> input(static_cast<std::size_t>(planes));
    for (int plane = 0; plane < planes; ++plane)
        input[std::size_t(plane)] = decoded.extended_data[plane] + skip;

    resample(input.data(), end - first);
    encodeWhole(false);
}

void AacReencoder::encodeWhole(bool all)
{
    // A frame size of 0 means the encoder takes any number of samples.
    const int size = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    // With 2500 samples waiting and a size of 1024, two frames go out and 452 samples stay for the
    // next call. Only the final call sends such a short rest.
    while (av_audio_fifo_size(fifo_.get()) >= size || (all && av_audio_fifo_size(fifo_.get()) > 0)) {
        FrameHandle frame = makeFrame();
        if (!frame)
            return;
        frame->nb_samples = std::min(size, av_audio_fifo_size(fifo_.get()));
        frame->format = encoder_->sample_fmt;
        frame->sample_rate = encoder_->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
            return;
        av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), frame->nb_samples);
        frame->pts = nextPts_;
        nextPts_ += frame->nb_samples;
        send(frame.get());
    }
}

void AacReencoder::send(const AVFrame* frame)
{
    if (avcodec_send_frame(encoder_.get(), frame) < 0)
        return;
    // The encoder holds samples back, so a frame may bring out no packet or several.
    while (avcodec_receive_packet(encoder_.get(), packet_.get()) == 0) {
        packet_->stream_index = stream_->index;
        // The muxer may have changed the stream's time base when the header was written.
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        writePacket(*output_, *packet_);
    }
}

void AacReencoder::resample(const uint8_t* const* input, int count)
{
    // An upper limit that includes samples the resampler still holds from earlier calls;
    // swr_convert tells how many were really made.
    const int room = swr_get_out_samples(resampler_.get(), count);
    if (room <= 0)
        return;
    // Lets go of the previous buffer, as av_frame_get_buffer expects a frame without one.
    av_frame_unref(resampled_.get());
    resampled_->format = encoder_->sample_fmt;
    resampled_->nb_samples = room;
    if (av_channel_layout_copy(&resampled_->ch_layout, &encoder_->ch_layout) < 0
        || av_frame_get_buffer(resampled_.get(), 0) < 0)
        return;
    const int made = swr_convert(resampler_.get(), resampled_->extended_data, room,
                                 const_cast<const uint8_t**>(input), count);
    if (made > 0)
        av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(resampled_->extended_data), made);
}

void AacReencoder::finish()
{
    // The null packet makes the decoder give out its last frames, which must pass through the
    // resampler and FIFO before those are emptied.
    add(nullptr);
    // There is no resampler when no decoded sample fell inside the window. Null input asks it for
    // its remaining samples.
    if (resampler_)
        resample(nullptr, 0);
    encodeWhole(true);
    // The null frame ends the encoding, and the encoder accepts no further frames after it.
    send(nullptr);
}
