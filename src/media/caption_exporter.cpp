#include "media/caption_exporter.h"

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "media/caption_compositor.h"
#include "media/export_frames.h"
#include "media/export_sound.h"
#include "media/frame_channel.h"
#include "media/mp4_writer.h"
#include "platform/part_file.h"
#include "media/source_pictures.h"
#include "media/video_failure.h"
#include "platform/file_stamp.h"
#include "platform/numbers.h"
#include "platform/same_file.h"
#include "platform/serial_queue.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cmath>

namespace CaptionExporter {

namespace {

constexpr int fallbackRate = 30;
constexpr double highestRate = 120;
constexpr double sameMoment = 1e-6;
// Composed frames waiting for the encoder; a few smooth out frames that
// take longer on either side.
constexpr std::size_t framesInFlight = 4;
// Pictures that stop this much before the video's stated length mean the
// file was cut, not that its last picture is held a little longer.
constexpr double earlyEnd = 2;
// The encoder takes several times as long per frame as the decoder, so two
// decoding threads keep ahead of it at any size. FFmpeg's own choice, a
// thread per processor, would hold a picture in memory per thread for no
// gain in speed.
constexpr int decoderThreads = 2;

using Clock = std::chrono::steady_clock;

// Hands the fraction done to the main thread, not more often than asked.
class ProgressReporter {
public:
    ProgressReporter(const Progress& progress, const Timing& timing)
        : progress_(progress)
        , interval_(std::chrono::duration_cast<Clock::duration>(timing.progressInterval))
        , last_(Clock::now())
    {
    }

    void report(double fraction)
    {
        const Clock::time_point now = Clock::now();
        if (now - last_ < interval_)
            return;
        last_ = now;
        post(fraction);
    }

    void finished() { post(1); }

private:
    void post(double fraction) const
    {
        if (!progress_)
            return;
        if (QCoreApplication* const application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(application, [progress = progress_, fraction] { progress(fraction); },
                                      Qt::QueuedConnection);
        } else {
            progress_(fraction);
        }
    }

    Progress progress_;
    Clock::duration interval_;
    Clock::time_point last_;
};

// Frame n shows at n / rate: the source picture of that moment with the
// captions of that moment. The frames are composed on the compositor's own
// queue while this thread encodes the ones before them.
void writeFrames(ExportFrames& frames, int rate, std::optional<double> length, Mp4Writer& writer,
                 std::stop_token stop, ProgressReporter& progress)
{
    FrameChannel channel(framesInFlight);
    const SerialQueue queue(QStringLiteral("tovra.compositor"));
    // Before the queue waits for its task: a task waiting for room returns.
    const auto stopComposing = qScopeGuard([&] { channel.stop(); });
    queue.async([&] {
        try {
            for (int64_t n = 0; !stop.stop_requested(); ++n) {
                const double time = double(n) / rate;
                if (length && time >= *length - sameMoment)
                    break;
                FrameHandle frame = frames.at(time);
                if (!frame) {
                    // Ending here would write a shorter video as if it were whole.
                    if (n > 0 && length && time < *length - earlyEnd)
                        throw VideoFailure::cannotRead(QStringLiteral("its pictures end before the video does"));
                    break;
                }
                if (!channel.push(std::move(frame)))
                    return;
            }
            channel.close();
        } catch (...) {
            channel.close(std::current_exception());
        }
    });

    const double frameCount = length ? std::ceil(*length * rate - sameMoment) : 0;
    int64_t written = 0;
    while (std::optional<FrameHandle> frame = channel.pop()) {
        if (stop.stop_requested())
            break;
        writer.write(**frame);
        ++written;
        if (frameCount > 0)
            progress.report(std::min(double(written) / frameCount, 1.0));
    }
    if (stop.stop_requested())
        throw Failure::cancelled();
    if (written == 0)
        throw VideoFailure::cannotRead(QStringLiteral("no picture could be decoded"));
}

void exportFrom(VideoTrack track, const Captions& captions, const CaptionStyle& style, const QString& source,
                const std::optional<FileStamp>& read, const QString& output, std::stop_token stop,
                ProgressReporter& progress)
{
    const QSize picture = track.size();
    if (picture.isEmpty())
        throw Failure::noPicture();
    const int bar = int(style.barHeight(picture.width(), picture.height()));
    const QSize frame = frameSize(picture, bar);
    const int rate = frameRate(track.frameRate());
    const StreamSpan span = track.span();
    const std::optional<double> length =
        span.end ? std::optional<double>(*span.end - span.start) : std::nullopt;

    const VideoColors colors = VideoColors::of(track.parameters());
    const bool upright = track.orientation().isIdentity();

    ExportSound sound(source, span);
    PartFile part(output);
    if (!part.error().isEmpty())
        throw Failure::notWritten(part.error());
    Mp4Writer writer(part.path(), frame, rate, colors, sound);
    SourcePictures pictures(std::move(track));
    CaptionCompositor compositor(captions, style, picture, frame);
    ExportFrames frames(pictures, compositor, picture, frame, upright, colors);
    writeFrames(frames, rate, length, writer, stop, progress);
    writer.finish();
    if (stop.stop_requested())
        throw Failure::cancelled();
    // Another program that wrote, cut or replaced the source meanwhile may
    // have left the copy with a part of each version, or a part missing.
    if (FileStamp::of(source) != read)
        throw VideoFailure::cannotRead(QStringLiteral("it changed while it was being read"));
    if (const QString reason = part.replaceDestination(); !reason.isEmpty())
        throw Failure::notWritten(reason);
}

}  // namespace

int frameRate(std::optional<double> stated)
{
    if (stated && *stated > 1 && *stated <= highestRate)
        return int(roundedToInteger(*stated));
    return fallbackRate;
}

QSize frameSize(QSize picture, int barHeight)
{
    const int width = picture.width();
    const int height = picture.height() + barHeight;
    return {width + width % 2, height + height % 2};
}

void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style, const QString& output,
                 const Progress& progress, std::stop_token stop, const Timing& timing)
{
    // Writing over the source would lose the very video being read.
    if (sameFile(source, output))
        throw Failure::overSource();
    ProgressReporter reporter(progress, timing);
    try {
        const std::optional<FileStamp> read = FileStamp::of(source);
        exportFrom(VideoTrack::open(source, decoderThreads), captions, style, source, read, output, stop, reporter);
    } catch (const VideoFailure& failure) {
        if (failure.kind() == VideoFailure::Kind::noVideoTrack)
            throw Failure::noPicture();
        throw Failure(failure.description());
    }
    reporter.finished();
}

}  // namespace CaptionExporter
