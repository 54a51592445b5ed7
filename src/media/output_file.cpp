/*
 * Turns the muxer's error codes into exceptions; the muxer takes over the packet's reference.
 */
#include "media/output_file.h"

#include "media/caption_export_failure.h"

void writePacket(AVFormatContext& output, AVPacket& packet)
{
    if (const int status = av_interleaved_write_frame(&output, &packet); status < 0)
        throw CaptionExporter::Failure::notWritten(errorText(status));
}
