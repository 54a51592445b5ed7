#pragma once

#include "media/av_handles.h"
#include "media/output_file.h"

#include <QImage>
#include <QSize>
#include <QString>

class ExportSound;

// Writes the MP4 file of an export: the composed frames as H.264 at a fixed
// rate, and the source's sound beside them.
class Mp4Writer {
public:
    // Opens `path` for writing. Throws CaptionExporter::Failure: cannotMake
    // when no H.264 encoder can be set up for the size, notWritten when the
    // file can't be written. `frameSize` must have even sides.
    Mp4Writer(const QString& path, QSize frameSize, int frameRate, ExportSound& sound);

    // The next frame, 32-bit premultiplied BGRA of the frame size, opaque.
    void write(const QImage& frame);
    // Writes what the encoders still hold and closes the file.
    void finish();

private:
    void encode(const AVFrame* frame);

    ExportSound& sound_;
    int frameRate_;
    OutputFileHandle output_;
    CodecContextHandle encoder_;
    AVStream* stream_ = nullptr;
    ScaleContextHandle toPacked_;
    ScaleContextHandle toYuv_;
    FrameHandle packed_;
    FrameHandle yuv_;
    PacketHandle packet_;
    int64_t next_ = 0;
};
