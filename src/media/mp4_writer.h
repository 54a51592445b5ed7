#pragma once

#include "media/av_handles.h"
#include "media/output_file.h"
#include "media/video_colors.h"

#include <QSize>
#include <QString>

class ExportSound;

// Writes the MP4 file of an export: the composed frames as H.264 at a fixed
// rate, and the source's sound beside them.
class Mp4Writer {
public:
    // Opens `path` for writing. Throws CaptionExporter::Failure: cannotMake
    // when no H.264 encoder can be set up for the size, notWritten when the
    // file can't be written. `frameSize` must have even sides; the video is
    // tagged with `colors`.
    Mp4Writer(const QString& path, QSize frameSize, int frameRate, const VideoColors& colors, ExportSound& sound);

    // The next frame, YUV 4:2:0 of the frame size in the colours given; its
    // time is set here.
    void write(AVFrame& frame);
    // Writes what the encoders still hold and closes the file.
    void finish();

private:
    void encode(const AVFrame* frame);

    ExportSound& sound_;
    int frameRate_;
    QSize frameSize_;
    OutputFileHandle output_;
    CodecContextHandle encoder_;
    AVStream* stream_ = nullptr;
    PacketHandle packet_;
    int64_t next_ = 0;
};
