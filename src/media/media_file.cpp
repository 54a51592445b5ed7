#include "media/media_file.h"

#include "media/video_failure.h"

#include <QFileInfo>

#include <mutex>

FormatContextHandle openMediaFile(const QString& path)
{
    // Damaged files make the decoders report every broken packet; reading
    // reports what matters itself.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    // The "file:" prefix and the protocol list keep a path from naming a
    // network address, a pipe or a concatenation of other files.
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* opened = nullptr;
    const int status = avformat_open_input(&opened, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        throw VideoFailure::cannotRead(errorText(status));
    FormatContextHandle format(opened);
    if (const int found = avformat_find_stream_info(opened, nullptr); found < 0)
        throw VideoFailure::cannotRead(errorText(found));
    return format;
}

StreamSpan streamSpan(const AVFormatContext& file, const AVStream& stream)
{
    const double timeBase = av_q2d(stream.time_base);
    const double fileStart = file.start_time != AV_NOPTS_VALUE ? double(file.start_time) / AV_TIME_BASE : 0;
    StreamSpan span{stream.start_time != AV_NOPTS_VALUE ? double(stream.start_time) * timeBase : fileStart, {}};
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        span.end = span.start + double(stream.duration) * timeBase;
    else if (file.duration != AV_NOPTS_VALUE && file.duration > 0)
        span.end = fileStart + double(file.duration) / AV_TIME_BASE;
    return span;
}
