/*
 * Reads the source a second time, apart from the pictures, and turns its sound packets into output
 * packets. The constructor settles which tracks overlap the video and their windows; addStreams
 * then gives a track its route, a plain copy or a re-encoder, and must run before packets are
 * written. writeUntil is called with growing times and finish drains the rest. One packet buffer
 * serves all tracks: a packet read too early stays in it, marked by pending_, until a later call.
 */
#include "media/export_sound.h"

#include "media/output_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// In seconds. Absorbs rounding when times from different time bases are compared as doubles.
constexpr double sameMoment = 1e-6;
// Packets that end this long before a re-encoded track's window still go
// through the decoder, so that its first samples come out whole.
constexpr double decoderLead = 0.5;
// A damaged stretch may make the demuxer refuse one packet after another
// without moving on; this many refusals in a row end the sound.
constexpr int refusedPacketLimit = 1000;

bool copiedAsItIs(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
    case AV_CODEC_ID_ALAC:
        return true;
    default:
        return false;
    }
}

bool isSound(const AVStream& stream)
{
    return stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

std::optional<double> packetStart(const AVPacket& packet, const AVStream& stream)
{
    // Some packets carry only a decoding time, which then stands in. The result is on the source's
    // timeline, not yet shifted.
    const int64_t timestamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (timestamp == AV_NOPTS_VALUE)
        return std::nullopt;
    return double(timestamp) * av_q2d(stream.time_base);
}

double packetEnd(const AVPacket& packet, const AVStream& stream, double start)
{
    // FFmpeg gives 0 for an unknown duration; such a packet ends where it starts.
    return start + double(std::max<int64_t>(packet.duration, 0)) * av_q2d(stream.time_base);
}

}  // namespace

ExportSound::ExportSound(const QString& source, const StreamSpan& video)
    : file_(openMediaFile(source))
    , packet_(makePacket())
{
    std::vector<std::optional<double>> ends(file_->nb_streams);
    bool unknownEnds = false;
    for (unsigned i = 0; i < file_->nb_streams; ++i) {
        const AVStream& stream = *file_->streams[i];
        if (!isSound(stream))
            continue;
        // Without a stated length streamSpan would answer with the file's end, which may lie well
        // past the sound's, so such tracks are measured instead.
        if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
            ends[i] = streamSpan(*file_, stream).end;
        else
            unknownEnds = true;
    }
    if (unknownEnds)
        findTrackEnds(source, ends);

    const double videoEnd = video.end.value_or(std::numeric_limits<double>::infinity());
    for (unsigned i = 0; i < file_->nb_streams; ++i) {
        AVStream* const stream = file_->streams[i];
        stream->discard = AVDISCARD_ALL;
        if (!isSound(*stream) || !ends[i])
            continue;
        // With video from 2 s to 10 s and sound from 1.5 s to 9 s, the window is 2 to 9 and the
        // shift 2: sound at 2 s lands at 0 in the output.
        const double from = std::max(streamSpan(*file_, *stream).start, video.start);
        const double to = std::min(*ends[i], videoEnd);
        // Sound wholly outside the picture's time is left out.
        if (to - from > sameMoment) {
            stream->discard = AVDISCARD_DEFAULT;
            Track& track = tracks_.emplace_back();
            // Points into file_, so the file must not be opened again from here on; findTrackEnds
            // has already done so if it was needed.
            track.source = stream;
            track.window = {from, to, video.start};
        }
    }
    finished_ = tracks_.empty();
}

void ExportSound::findTrackEnds(const QString& source, std::vector<std::optional<double>>& ends)
{
    for (unsigned i = 0; i < file_->nb_streams; ++i) {
        // Only tracks still lacking an end are demuxed, which keeps this pass over the whole file
        // cheaper.
        if (!isSound(*file_->streams[i]) || ends[i])
            file_->streams[i]->discard = AVDISCARD_ALL;
    }
    std::vector<std::optional<double>> found(ends.size());
    int refused = 0;
    for (;;) {
        const int status = av_read_frame(file_.get(), packet_.get());
        if (status == AVERROR_INVALIDDATA && ++refused <= refusedPacketLimit)
            continue;
        if (status < 0)
            break;
        refused = 0;
        const std::size_t index = std::size_t(packet_->stream_index);
        if (index < found.size() && !ends[index]) {
            const AVStream& stream = *file_->streams[index];
            // Keeps the furthest end seen, since times may step back. A packet at 4 s lasting 0.02
            // s after one ending at 4.5 s leaves 4.5.
            if (const std::optional<double> start = packetStart(*packet_, stream))
                found[index] = std::max(found[index].value_or(*start), packetEnd(*packet_, stream, *start));
        }
        av_packet_unref(packet_.get());
    }
    // A track that gave no packet with a time stays without an end, and the constructor drops it.
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (!ends[i])
            ends[i] = found[i];
    }
    // Puts reading back at the beginning and clears the discard settings made above. Stream
    // pointers taken earlier are dangling after this.
    file_ = openMediaFile(source);
}

void ExportSound::addStreams(AVFormatContext& output)
{
    for (Track& track : tracks_) {
        const AVCodecParameters& parameters = *track.source->codecpar;
        if (copiedAsItIs(parameters.codec_id) && avformat_query_codec(output.oformat, parameters.codec_id,
                                                                      FF_COMPLIANCE_NORMAL) == 1) {
            AVStream* const copy = avformat_new_stream(&output, nullptr);
            if (copy && avcodec_parameters_copy(copy->codecpar, &parameters) >= 0) {
                copy->codecpar->codec_tag = 0;  // the MP4 muxer picks its own
                copy->time_base = track.source->time_base;
                track.copy = copy;
                continue;
            }
        }
        // Reached for codecs that aren't copied and when setting up the copy failed. Without a
        // re-encoder the track counts as done, so its packets are skipped.
        track.reencoder = AacReencoder::make(*track.source, output, track.window);
        track.done = !track.reencoder;
    }
    finished_ = std::all_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.done; });
}

ExportSound::Track* ExportSound::trackOf(int streamIndex)
{
    const auto track = std::find_if(tracks_.begin(), tracks_.end(),
                                    [&](const Track& t) { return t.source->index == streamIndex; });
    // The pointer stays good because tracks_ doesn't grow after construction.
    return track != tracks_.end() ? &*track : nullptr;
}

void ExportSound::writeUntil(AVFormatContext& output, std::optional<double> time)
{
    int refused = 0;
    while (!finished_) {
        if (!pending_) {
            const int status = av_read_frame(file_.get(), packet_.get());
            if (status == AVERROR_INVALIDDATA && ++refused <= refusedPacketLimit)
                continue;
            // A damaged or cut-off end of the sound ends it there.
            if (status < 0) {
                finished_ = true;
                break;
            }
            refused = 0;
            pending_ = true;
        }
        Track* const track = trackOf(packet_->stream_index);
        if (track && !track->done) {
            // The limit is in output time, so the shift comes off first: with shift 2 and limit 3,
            // a packet at 5.2 s becomes 3.2 and waits. A packet without a time never waits; take()
            // drops it.
            const std::optional<double> start = packetStart(*packet_, *track->source);
            if (time && start && *start - track->window.shift > *time)
                break;  // kept for when the picture has caught up
            take(*track, output);
        }
        av_packet_unref(packet_.get());
        pending_ = false;
        finished_ = std::all_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.done; });
    }
}

void ExportSound::finish(AVFormatContext& output)
{
    writeUntil(output, std::nullopt);
    // Re-encoders are drained only after the last packet has been read, as they may still hold
    // samples.
    for (Track& track : tracks_) {
        if (track.reencoder)
            track.reencoder->finish();
    }
}

void ExportSound::take(Track& track, AVFormatContext& output)
{
    const std::optional<double> start = packetStart(*packet_, *track.source);
    if (!start)
        return;
    if (*start >= track.window.to - sameMoment) {
        track.done = true;
        return;
    }
    const double lead = track.reencoder ? decoderLead : 0;
    // With a window from 2 s, a copied track drops packets ending before 2 s, a re-encoded one
    // those ending before 1.5 s. A copied packet straddling the start is kept whole, so it can
    // begin slightly before the window.
    if (packetEnd(*packet_, *track.source, *start) < track.window.from - lead - sameMoment)
        return;
    // Files joined end to end (`cat a.ts b.ts`) start their times again at
    // the joint. The pictures of times already shown are passed over, and so
    // is their sound: copied, its times would go back, which the muxer
    // refuses; encoded again, it would run on past its pictures.
    if (track.lastStart && *start <= *track.lastStart)
        return;
    track.lastStart = start;
    if (track.copy)
        copyPacket(track, output);
    else
        track.reencoder->add(*packet_);
}

void ExportSound::copyPacket(Track& track, AVFormatContext& output)
{
    // In ticks of the source: 2 s at a time base of 1/48000 is 96000. Taking the same whole number
    // off both times keeps their distance.
    const int64_t shift = std::llround(track.window.shift / av_q2d(track.source->time_base));
    if (packet_->pts != AV_NOPTS_VALUE)
        packet_->pts -= shift;
    if (packet_->dts != AV_NOPTS_VALUE)
        packet_->dts -= shift;
    packet_->stream_index = track.copy->index;
    packet_->pos = -1;
    // Comes after the shift, which is counted in source ticks. The output's time base is read here
    // because writing the header may have changed it.
    av_packet_rescale_ts(packet_.get(), track.source->time_base, track.copy->time_base);
    writePacket(output, *packet_);
}
