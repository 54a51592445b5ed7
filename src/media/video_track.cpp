#include "media/video_track.h"

#include "media/media_file.h"
#include "media/video_failure.h"

extern "C" {
#include <libavutil/display.h>
}

#include <cmath>

namespace {

// A damaged stretch may make the demuxer refuse one packet after another
// without moving on; this many refusals in a row end reading.
constexpr int refusedPacketLimit = 1000;
// Steps from a key frame whose first picture lies on the wrong side of the
// wanted time to the next one; each step at least doubles its distance.
constexpr int seekStepLimit = 32;
// Without an index a seek lands anywhere in a group of pictures, and the
// decoder gives nothing before the next key frame. The search steps back this
// far, then twice as far each time, so that it goes back at most about twice
// the distance between key frames.
constexpr double unindexedFirstStep = 1.0;

int64_t packetTimestamp(const AVPacket& packet)
{
    return packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
}

}  // namespace

VideoTrack VideoTrack::open(const QString& path, int decoderThreads)
{
    VideoTrack track;
    track.format_ = openMediaFile(path);
    AVFormatContext* const opened = track.format_.get();
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        AVStream* const stream = opened->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            track.stream_ = stream;
            break;
        }
    }
    if (!track.stream_)
        throw VideoFailure::noVideoTrack();
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        if (opened->streams[i] != track.stream_)
            opened->streams[i]->discard = AVDISCARD_ALL;
    }
    track.decoderThreads_ = decoderThreads;
    track.timed_ = track.stream_->start_time != AV_NOPTS_VALUE;
    track.startTimestamp_ = track.timed_ ? track.stream_->start_time : 0;
    // Some demuxers add entries for any packet while they search, so only
    // entries present before the first seek tell where key frames lie.
    track.indexed_ = avformat_index_get_entries_count(track.stream_) > 0;
    track.orientation_ = VideoOrientation::fromDisplayMatrix(reinterpret_cast<const int32_t*>(
        av_stream_get_side_data(track.stream_, AV_PKT_DATA_DISPLAYMATRIX, nullptr)));
    track.picture_ = makeFrame();
    track.packet_ = makePacket();
    return track;
}

double VideoTrack::seconds(int64_t timestamp) const
{
    return double(timestamp - startTimestamp_) * av_q2d(stream_->time_base);
}

int64_t VideoTrack::timestamp(double seconds) const
{
    return std::llround(seconds / av_q2d(stream_->time_base)) + startTimestamp_;
}

double VideoTrack::duration() const
{
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        return double(format_->duration) / AV_TIME_BASE;
    if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0)
        return double(stream_->duration) * av_q2d(stream_->time_base);
    return 0;
}

QSize VideoTrack::storedSize() const
{
    return {stream_->codecpar->width, stream_->codecpar->height};
}

std::optional<double> VideoTrack::frameRate() const
{
    const AVRational rate = stream_->avg_frame_rate.num > 0 ? stream_->avg_frame_rate : stream_->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        return std::nullopt;
    return av_q2d(rate);
}

bool VideoTrack::openDecoder(QString& failure)
{
    if (decoder_)
        return true;
    const AVCodec* const codec = avcodec_find_decoder(stream_->codecpar->codec_id);
    if (!codec) {
        failure = QStringLiteral("no decoder for ") + QString::fromUtf8(avcodec_get_name(stream_->codecpar->codec_id));
        return false;
    }
    CodecContextHandle decoder(avcodec_alloc_context3(codec));
    int status = decoder ? avcodec_parameters_to_context(decoder.get(), stream_->codecpar) : AVERROR(ENOMEM);
    if (status >= 0) {
        decoder->pkt_timebase = stream_->time_base;
        decoder->thread_count = decoderThreads_;
        decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        status = avcodec_open2(decoder.get(), codec, nullptr);
    }
    if (status < 0) {
        failure = errorText(status);
        return false;
    }
    decoder_ = std::move(decoder);
    return true;
}

void VideoTrack::restartDecoding()
{
    if (decoder_)
        avcodec_flush_buffers(decoder_.get());
    draining_ = false;
    pending_.reset();
    firstPacketTimestamp_.reset();
    stallStart_.reset();
    atStart_ = false;
}

void VideoTrack::seekToStart()
{
    if (atStart_)
        return;
    // Without an index a seek to the first picture's time lands on the
    // packet stored at that time, which comes after the first key frame when
    // pictures are reordered: the start is the first byte.
    const bool toFirstByte = !indexed_ && av_seek_frame(format_.get(), stream_->index, 0, AVSEEK_FLAG_BYTE) >= 0;
    if (!toFirstByte && av_seek_frame(format_.get(), stream_->index, startTimestamp_, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(format_.get(), -1, INT64_MIN, 0, 0, 0);
    restartDecoding();
    lastPictureTime_.reset();
}

double VideoTrack::seek(double time)
{
    // A seek by time in a stream whose packets state no times lands
    // anywhere, and the pictures read after it are timed as if from the
    // start: only reading on from the start finds the picture.
    if (time > 0 && timed_) {
        if (const std::optional<double> found = indexed_ ? seekByIndex(time) : seekWithoutIndex(time))
            return *found;
    }
    seekToStart();
    return 0;
}

std::optional<double> VideoTrack::seekByIndex(double time)
{
    int64_t target = timestamp(time);
    int64_t gap = 1;
    // Index entries of MP4 files carry decode times, which run ahead of the
    // presentation times when pictures are reordered; the key frame found
    // for a time may therefore show later than that time. Its first
    // picture tells, and the search then steps back one key frame.
    for (int step = 0; step < seekStepLimit; ++step) {
        const std::optional<Read> first = readAfterSeek(target, AVSEEK_FLAG_BACKWARD);
        if (!first)
            break;
        if (first->status != Read::Status::picture)
            return time;
        if (first->time <= time || !firstPacketTimestamp_)
            return std::max(first->time, 0.0);
        target = std::min(*firstPacketTimestamp_, target) - gap;
        gap *= 2;
        if (target < startTimestamp_)
            break;
    }
    return std::nullopt;
}

std::optional<double> VideoTrack::seekWithoutIndex(double time)
{
    int64_t target = timestamp(time);
    int64_t gap = timestamp(unindexedFirstStep) - startTimestamp_;
    // Each try reads on until a picture comes or reading passes `time` by the
    // stall limit, so that it finds any key frame between where it landed
    // and `time`. Its stalls are no failures of reading.
    const std::optional<double> reported = stalledUpTo_;
    std::optional<double> found;
    for (int step = 0; step < seekStepLimit && target >= startTimestamp_; ++step) {
        stalledUpTo_ = std::max(time, reported.value_or(time));
        const std::optional<Read> first = readAfterSeek(target, AVSEEK_FLAG_BACKWARD);
        if (!first)
            break;
        if (first->status == Read::Status::picture && first->time <= time) {
            found = std::max(first->time, 0.0);
            break;
        }
        target = std::min(firstPacketTimestamp_.value_or(target), target) - gap;
        gap *= 2;
    }
    stalledUpTo_ = reported;
    return found;
}

VideoTrack::Read VideoTrack::read()
{
    if (pending_) {
        const Read read = *pending_;
        pending_.reset();
        return read;
    }
    atStart_ = false;
    return readFromDecoder();
}

VideoTrack::Read VideoTrack::readFromDecoder()
{
    using Status = Read::Status;
    QString failure;
    if (!openDecoder(failure))
        return {Status::failed, 0, failure};
    int refused = 0;
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), picture_.get());
        if (received == 0) {
            stallStart_.reset();
            const int64_t pts = picture_->best_effort_timestamp;
            // Untimed pictures are timed by their count from the start.
            if (pts != AV_NOPTS_VALUE)
                lastPictureTime_ = seconds(pts);
            else
                lastPictureTime_ = lastPictureTime_ ? *lastPictureTime_ + 1 / frameRate().value_or(25) : 0.0;
            return {Status::picture, *lastPictureTime_, {}};
        }
        if (received == AVERROR_EOF)
            return {Status::end, 0, {}};
        if (received != AVERROR(EAGAIN) && received != AVERROR_INVALIDDATA)
            return {Status::failed, 0, errorText(received)};
        if (draining_)
            return {Status::end, 0, {}};

        const int status = av_read_frame(format_.get(), packet_.get());
        if (status == AVERROR_EOF) {
            avcodec_send_packet(decoder_.get(), nullptr);
            draining_ = true;
            continue;
        }
        if (status == AVERROR_INVALIDDATA) {
            if (++refused > refusedPacketLimit)
                return {Status::failed, 0, errorText(status)};
            continue;
        }
        if (status < 0)
            return {Status::failed, 0, errorText(status)};
        if (packet_->stream_index != stream_->index) {
            av_packet_unref(packet_.get());
            continue;
        }
        refused = 0;
        const int64_t packetTime = packetTimestamp(*packet_);
        if (packetTime != AV_NOPTS_VALUE) {
            if (!firstPacketTimestamp_)
                firstPacketTimestamp_ = packetTime;
            const double at = seconds(packetTime);
            if (!stallStart_)
                stallStart_ = at;
            // A stretch already reported is crossed when read again, so that
            // playing on after a failure gets past it.
            const double since = std::max(*stallStart_, stalledUpTo_.value_or(*stallStart_));
            if (at - since > stallLimit) {
                av_packet_unref(packet_.get());
                stallStart_.reset();
                stalledUpTo_ = at;
                return {Status::failed, 0, QStringLiteral("no picture could be decoded for 2 seconds")};
            }
        }
        const int sent = avcodec_send_packet(decoder_.get(), packet_.get());
        av_packet_unref(packet_.get());
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
            return {Status::failed, 0, errorText(sent)};
    }
}

std::optional<VideoTrack::Read> VideoTrack::readAfterSeek(int64_t target, int flags)
{
    if (av_seek_frame(format_.get(), stream_->index, target, flags) < 0)
        return std::nullopt;
    restartDecoding();
    pending_ = read();
    return pending_;
}

double VideoTrack::keyframeBefore(double time)
{
    if (!(time > 0))
        return 0;
    if (!indexed_)
        return time;
    return std::min(seek(time), time);
}

std::optional<double> VideoTrack::keyframeAfter(double time)
{
    if (!indexed_)
        return std::nullopt;
    // The search starts at the file's start for earlier times, and the key
    // frame where it starts is never the answer.
    const double from = std::max(time, 0.0);
    int64_t target = timestamp(from);
    int64_t gap = 1;
    for (int step = 0; step < seekStepLimit; ++step) {
        const std::optional<Read> first = readAfterSeek(target, 0);
        if (!first || first->status != Read::Status::picture)
            return std::nullopt;
        if (first->time > from)
            return first->time;
        // The key frame found shows at the time itself: look past it.
        target = std::max(target, timestamp(first->time)) + gap;
        gap *= 2;
    }
    return std::nullopt;
}

std::optional<double> VideoTrack::indexedKeyframeBefore(const double time) const
{
    if (!indexed_)
        return std::nullopt;
    const AVIndexEntry* const entry =
        avformat_index_get_entry_from_timestamp(stream_, timestamp(std::max(time, 0.0)), AVSEEK_FLAG_BACKWARD);
    if (!entry)
        return std::nullopt;
    return seconds(entry->timestamp);
}
