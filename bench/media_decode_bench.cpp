// Decoding to BGRA and fetching an exact frame, set against the ffmpeg
// program doing the same work on the same generated 1080p H.264 clip.
// Compare the "fps" counters of the decode pair (same thread count) and the
// times of the exact-frame pair.

#include "ffmpeg_program.h"

#include "media/bgra_converter.h"
#include "media/video_player.h"
#include "media/video_track.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Ten seconds, one group of pictures with B-frames: the exact frame at 5 s
// lies in its middle.
constexpr double exactFrameTime = 5.0;


const QString& clip()
{
    static const QString path = [] {
        const QString file = QDir::tempPath() + QStringLiteral("/kelvo-bench-1080p.mp4");
        if (!QFileInfo::exists(file)) {
            const QString work = file + QStringLiteral(".part.mp4");
            if (!runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-t", "10",
                      "-c:v", "libx264", "-preset", "veryfast", "-g", "250", "-bf", "3", "-pix_fmt", "yuv420p",
                      work})
                || !QFile::rename(work, file))
                std::abort();
        }
        return file;
    }();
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

}  // namespace

BENCHMARK(decodeToBgra)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegDecodeToBgra)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(exactFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegExactFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    clip();  // made once, before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
