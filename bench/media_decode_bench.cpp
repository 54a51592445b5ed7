// Decoding to BGRA and fetching an exact frame, set against the ffmpeg
// program doing the same work on the same generated 1080p H.264 clip.
// Compare the "fps" counters of the decode pair (same thread count) and the
// times of the exact-frame pair. The thumbnails of a file without a key-frame
// index should take about as long at every time. The still pictures of a
// row click (the quick one, then the exact frame) cost the same processor
// time on a video of one minute as on one of two hours.

#include "media/bgra_converter.h"
#include "media/still_frame_reader.h"
#include "media/video_player.h"
#include "media/video_track.h"

#include "ffmpeg_program.h"
#include "process_seconds.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Ten seconds, one group of pictures with B-frames: the exact frame at 5 s
// lies in its middle.
constexpr double exactFrameTime = 5.0;

const QString& clip()
{
    static const QString path =
        benchClip(QStringLiteral("kelvo-bench-1080p.mp4"),
                  {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-t", "10", "-c:v",
                   "libx264", "-preset", "veryfast", "-g", "250", "-bf", "3", "-pix_fmt", "yuv420p"});
    return path;
}

// Two minutes of MPEG-TS, which keeps no key-frame index, with key frames
// every 10 s.
const QString& unindexedClip()
{
    static const QString path = benchClip(
        QStringLiteral("kelvo-bench-keyframes-10s.ts"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25", "-t", "120", "-c:v", "libx264",
         "-preset", "veryfast", "-g", "250", "-keyint_min", "250", "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-f",
         "mpegts"});
    return path;
}

void decodeToBgra(benchmark::State& state)
{
    const int threads = int(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        VideoTrack track = VideoTrack::open(clip(), threads);
        BgraConverter converter;
        for (VideoTrack::Read read = track.read(); read.status == VideoTrack::Read::Status::picture;
             read = track.read()) {
            benchmark::DoNotOptimize(converter.convert(track.picture()).constBits());
            ++frames;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void ffmpegDecodeToBgra(benchmark::State& state)
{
    const QString threads = QString::number(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        if (!runFfmpeg({"-v", "error", "-threads", threads, "-i", clip(), "-pix_fmt", "bgra", "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
        frames += 250;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void exactFrame(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VideoPlayer::frameImage(clip(), exactFrameTime).constBits());
}

void ffmpegExactFrame(benchmark::State& state)
{
    const QString time = QString::number(exactFrameTime);
    for (auto _ : state) {
        if (!runFfmpeg({"-v", "error", "-ss", time, "-i", clip(), "-frames:v", "1", "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
    }
}

// At a time 5 s after a key frame, early and late in the file.
void thumbnailWithoutIndex(benchmark::State& state)
{
    const double time = double(state.range(0));
    for (auto _ : state) {
        const std::optional<VideoPlayer::Thumbnail> thumbnail = VideoPlayer::thumbnail(unindexedClip(), time, 1280);
        if (!thumbnail)
            state.SkipWithError("no thumbnail");
    }
}

// A click on one row, then on the next, two seconds later in the video, and
// back: each the quick picture and the exact frame, as the editor asks for
// them through one reader. Processor time of all threads.
void stillPicturesOfAClick(benchmark::State& state)
{
    const QString video = longClip(int(state.range(0)));
    const double middle = 30.0 * double(state.range(0)) + 0.37;
    StillFrameReader reader(video);
    reader.frameImage(middle);
    int click = 0;
    for (auto _ : state) {
        const double time = middle + (click++ % 2 ? 2 : 0);
        const double before = processSeconds();
        const std::optional<VideoPlayer::Thumbnail> quick = reader.thumbnail(time, 1280);
        const QImage exact = quick && !quick->atTime ? reader.frameImage(time) : quick ? quick->picture : QImage();
        state.SetIterationTime(processSeconds() - before);
        if (exact.isNull())
            state.SkipWithError("no picture");
    }
}

}  // namespace

BENCHMARK(stillPicturesOfAClick)->ArgName("minutes")->Arg(1)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(decodeToBgra)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegDecodeToBgra)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(exactFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegExactFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(thumbnailWithoutIndex)->Arg(15)->Arg(65)->Arg(115)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    clip();  // made once, before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
