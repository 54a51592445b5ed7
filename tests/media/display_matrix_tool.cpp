// Copies a video and gives its picture stream a display matrix with the given
// axes (a b c d of x' = a·x + c·y, y' = b·x + d·y): the ffmpeg program of
// this system can write rotations but not mirror images.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s input output a b c d\n", argv[0]);
        return 2;
    }
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, argv[1], nullptr, nullptr) < 0 || avformat_find_stream_info(input, nullptr) < 0)
        return 1;
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, nullptr, argv[2]) < 0)
        return 1;
    // Output streams are made in the order of the input's, so a packet's stream index fits both
    // files.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* const stream = avformat_new_stream(output, nullptr);
        avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar);
        // A tag belongs to its container format; 0 lets the output's muxer choose one.
        stream->codecpar->codec_tag = 0;
        // Only a wish: writing the header may change it, which is why packets are rescaled below.
        stream->time_base = input->streams[i]->time_base;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            auto* const matrix = reinterpret_cast<int32_t*>(
                av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
            std::memset(matrix, 0, 9 * sizeof(int32_t));
            // The matrix is 3 x 3, row by row, in 16.16 fixed point, so -1 is stored as -65536.
            // The axes -1 0 0 1 give x' = -x, y' = y: a mirror image.
            matrix[0] = std::atoi(argv[3]) * 65536;
            matrix[1] = std::atoi(argv[4]) * 65536;
            matrix[3] = std::atoi(argv[5]) * 65536;
            matrix[4] = std::atoi(argv[6]) * 65536;
            // The last column is in 2.30 fixed point, where this is 1.
            matrix[8] = 1 << 30;
        }
    }
    if (avio_open(&output->pb, argv[2], AVIO_FLAG_WRITE) < 0 || avformat_write_header(output, nullptr) < 0)
        return 1;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        av_packet_rescale_ts(packet, input->streams[packet->stream_index]->time_base,
                             output->streams[packet->stream_index]->time_base);
        // Takes over the packet's data and leaves it blank, ready for the next read.
        if (av_interleaved_write_frame(output, packet) < 0)
            return 1;
    }
    av_packet_free(&packet);
    // Must come before the file is closed, as it writes out what the muxer still holds.
    av_write_trailer(output);
    avio_closep(&output->pb);
    avformat_free_context(output);
    avformat_close_input(&input);
    return 0;
}
