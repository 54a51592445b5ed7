#include "media/mp4_writer.h"

#include "media/caption_export_failure.h"
#include "media/export_sound.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

using CaptionExporter::Failure;

namespace {

// Sound is written this far ahead of the pictures; the muxer orders the
// packets by time and holds what is early.
constexpr double soundLead = 0.5;

// x264 on its own runs one and a half frame threads per processor, so that
// a thread waiting for rows of the frame it refers to leaves no processor
// idle. Here the pictures are decoded and composed alongside, which fills
// those gaps; the extra threads would only add frames held in memory (each
// a fresh stretch for the system to hand out and clear) and switches
// between threads. The output is the same kind: the threads change neither
// the preset nor the quality.
int encoderThreads()
{
    return std::max(QThread::idealThreadCount(), 1);
}

}  // namespace

Mp4Writer::Mp4Writer(const QString& path, QSize frameSize, int frameRate, const VideoColors& colors,
                     ExportSound& sound)
    : sound_(sound)
    , frameRate_(frameRate)
    , frameSize_(frameSize)
    , packet_(makePacket())
{
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, "mp4", url.constData()) < 0 || !made)
        throw Failure::cannotMake();
    output_.reset(made);
    // Fast start reads the file back to move its index to the front; only
    // the file itself may be opened for that.
    output_->protocol_whitelist = av_strdup("file");

    const AVCodec* const h264 = avcodec_find_encoder_by_name("libx264");
    encoder_.reset(h264 ? avcodec_alloc_context3(h264) : nullptr);
    if (!encoder_ || !packet_)
        throw Failure::cannotMake();
    AVCodecContext& encoder = *encoder_;
    encoder.width = frameSize.width();
    encoder.height = frameSize.height();
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    encoder.time_base = {1, frameRate};
    encoder.framerate = {frameRate, 1};
    encoder.sample_aspect_ratio = {1, 1};
    encoder.color_primaries = colors.primaries;
    encoder.color_trc = colors.transfer;
    encoder.colorspace = colors.matrix;
    encoder.color_range = colors.range;
    encoder.thread_count = encoderThreads();
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Constant quality 18 is visually lossless for most pictures, so burning
    // in captions costs the rest of the picture nothing one would see; the
    // medium preset is x264's own balance of speed and file size.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "medium", 0);
    av_dict_set(&options, "crf", "18", 0);
    const int opened = avcodec_open2(&encoder, h264, &options);
    av_dict_free(&options);
    if (opened < 0)
        throw Failure::cannotMake();

    stream_ = avformat_new_stream(output_.get(), nullptr);
    if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, &encoder) < 0)
        throw Failure::cannotMake();
    stream_->time_base = encoder.time_base;
    stream_->avg_frame_rate = encoder.framerate;
    sound_.addStreams(*output_);

    AVDictionary* io = nullptr;
    av_dict_set(&io, "protocol_whitelist", "file", 0);
    const int status = avio_open2(&output_->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &io);
    av_dict_free(&io);
    if (status < 0)
        throw Failure::notWritten(errorText(status));
    AVDictionary* muxing = nullptr;
    av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int written = avformat_write_header(output_.get(), &muxing);
    av_dict_free(&muxing);
    if (written < 0)
        throw Failure::notWritten(errorText(written));
}

void Mp4Writer::write(AVFrame& frame)
{
    if (frame.format != AV_PIX_FMT_YUV420P || frame.width != frameSize_.width() || frame.height != frameSize_.height())
        throw Failure::frameNotMade();
    frame.pts = next_++;
    encode(&frame);
    sound_.writeUntil(*output_, double(next_) / frameRate_ + soundLead);
}

void Mp4Writer::encode(const AVFrame* frame)
{
    if (const int status = avcodec_send_frame(encoder_.get(), frame); status < 0)
        throw Failure::notWritten(errorText(status));
    for (;;) {
        const int status = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return;
        if (status < 0)
            throw Failure::notWritten(errorText(status));
        packet_->stream_index = stream_->index;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        writePacket(*output_, *packet_);
    }
}

void Mp4Writer::finish()
{
    encode(nullptr);
    sound_.finish(*output_);
    if (const int status = av_write_trailer(output_.get()); status < 0)
        throw Failure::notWritten(errorText(status));
    // Closing writes what is still buffered: a full disk shows here.
    if (const int status = avio_closep(&output_->pb); status < 0)
        throw Failure::notWritten(errorText(status));
}
