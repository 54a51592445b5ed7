#pragma once

#include "media/av_handles.h"

#include <memory>

// An output file being muxed: the format context and the file it writes.
struct OutputFileCloser {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using OutputFileHandle = std::unique_ptr<AVFormatContext, OutputFileCloser>;

// Hands a packet, in its stream's time base, to the muxer, which orders the
// packets of all streams by time. Throws CaptionExporter::Failure when the
// file can't be written.
void writePacket(AVFormatContext& output, AVPacket& packet);
