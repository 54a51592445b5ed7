#include "media/mp4_writer.h"

#include "media/caption_export_failure.h"
#include "media/export_sound.h"

#include <QFileInfo>

using CaptionExporter::Failure;

namespace {

// Sound is written this far ahead of the pictures; the muxer orders the
// packets by time and holds what is early.
constexpr double soundLead = 0.5;

}  // namespace

Mp4Writer::Mp4Writer(const QString& path, QSize frameSize, int frameRate, ExportSound& sound)
    : sound_(sound)
    , frameRate_(frameRate)
    , packed_(makeFrame())
    , yuv_(makeFrame())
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
    if (!encoder_ || !packed_ || !yuv_ || !packet_)
        throw Failure::cannotMake();
    AVCodecContext& encoder = *encoder_;
    encoder.width = frameSize.width();
    encoder.height = frameSize.height();
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    encoder.time_base = {1, frameRate};
    encoder.framerate = {frameRate, 1};
    encoder.sample_aspect_ratio = {1, 1};
    encoder.color_primaries = AVCOL_PRI_BT709;
    encoder.color_trc = AVCOL_TRC_BT709;
    encoder.colorspace = AVCOL_SPC_BT709;
    encoder.color_range = AVCOL_RANGE_MPEG;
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

    // swscale turns packed 24-bit BGR into 4:2:0 on a fast path but has none
    // from 32-bit BGRA; dropping the alpha bytes first makes the two steps
    // together take well under half as long as the one. The fast path takes
    // each 2×2 block's colour from its first pixel, which for the picture
    // is the colour it was decoded with.
    packed_->format = AV_PIX_FMT_BGR24;
    packed_->width = frameSize.width();
    packed_->height = frameSize.height();
    yuv_->format = AV_PIX_FMT_YUV420P;
    yuv_->width = frameSize.width();
    yuv_->height = frameSize.height();
    yuv_->color_primaries = encoder.color_primaries;
    yuv_->color_trc = encoder.color_trc;
    yuv_->colorspace = encoder.colorspace;
    yuv_->color_range = encoder.color_range;
    toPacked_.reset(sws_getContext(frameSize.width(), frameSize.height(), AV_PIX_FMT_BGRA, frameSize.width(),
                                   frameSize.height(), AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr));
    toYuv_.reset(sws_getContext(frameSize.width(), frameSize.height(), AV_PIX_FMT_BGR24, frameSize.width(),
                                frameSize.height(), AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr));
    if (!toPacked_ || !toYuv_ || av_frame_get_buffer(packed_.get(), 0) < 0 || av_frame_get_buffer(yuv_.get(), 0) < 0)
        throw Failure::cannotMake();
    // Full-range RGB in, BT.709 video range out, as the stream is tagged.
    sws_setColorspaceDetails(toYuv_.get(), sws_getCoefficients(SWS_CS_ITU709), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);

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

void Mp4Writer::write(const QImage& frame)
{
    if (frame.size() != QSize(yuv_->width, yuv_->height) || frame.format() != QImage::Format_ARGB32_Premultiplied)
        throw Failure::frameNotMade();
    // The encoder copies each picture it is given, so one buffer serves
    // every frame.
    if (const int status = av_frame_make_writable(yuv_.get()); status < 0)
        throw Failure::notWritten(errorText(status));
    const uint8_t* const source[1] = {frame.constBits()};
    const int sourceStride[1] = {int(frame.bytesPerLine())};
    sws_scale(toPacked_.get(), source, sourceStride, 0, frame.height(), packed_->data, packed_->linesize);
    sws_scale(toYuv_.get(), packed_->data, packed_->linesize, 0, frame.height(), yuv_->data, yuv_->linesize);
    yuv_->pts = next_++;
    encode(yuv_.get());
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
