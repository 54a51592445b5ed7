// The processor time a whole transcription run costs for each second of
// video: a generated 1280 × 720 video played in real time, decoded, shown as
// previews and fed to the stand-in sign engine, whose movement records go to
// the stand-in service and its motion recogniser over loopback. This process
// holds the decoder, the model and the service; the engine is a child
// process, counted once it has been reaped.

#include "ffmpeg_program.h"
#include "e2e/transcription_stack.h"
#include "service/motion_recogniser.h"

#include "own_home.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <ctime>

#include <benchmark/benchmark.h>

namespace {

constexpr double videoSeconds = 10;

// A hand sweeping to and fro in front of a still background, with rests.
QString clip()
{
    static const QString path = benchClip(
        QStringLiteral("kelvo-bench-signing-720p.mp4"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x1e2832:s=1280x720:r=30:d=10", "-f", "lavfi", "-i",
         "color=c=0xe6c8b4:s=120x120:r=30:d=10", "-filter_complex",
         "[0][1]overlay=x='580+200*sin(13*t)*lt(mod(t\\,2.5)\\,1.5)':y=200:shortest=1", "-c:v", "libx264", "-g",
         "30", "-pix_fmt", "yuv420p"});
    return path;
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Of the child processes that have ended and been reaped.
double reapedChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_TranscribeInRealTime(benchmark::State& state)
{
    const QString video = clip();
    double processCpu = 0;
    double engineCpu = 0;
    for (auto _ : state) {
        const double childrenBefore = reapedChildrenSeconds();
        double runStart = 0;
        double runEnd = 0;
        double wallSeconds = 0;
        {
            TranscriptionStack stack(QStringLiteral(KELVO_SIGN_ENGINE_PATH));
            stack.service.setRecogniserFactory([] { return std::make_unique<MotionRecogniser>(); });
            if (!stack.listening || !stack.openAndGetReady(video)) {
                state.SkipWithError("the application did not get ready");
                return;
            }
            const auto began = std::chrono::steady_clock::now();
            runStart = processSeconds();
            if (!stack.transcribe()) {
                state.SkipWithError("the run did not finish");
                return;
            }
            runEnd = processSeconds();
            wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        }
        // The stack has quit, which ends the engine, and reaped it: its whole
        // life is counted, start-up included.
        processCpu += runEnd - runStart;
        engineCpu += reapedChildrenSeconds() - childrenBefore;
        state.SetIterationTime(wallSeconds);
    }
    const double seconds = videoSeconds * double(state.iterations());
    state.counters["cpu_s_per_video_s"] = (processCpu + engineCpu) / seconds;
    state.counters["process_cpu_s_per_video_s"] = processCpu / seconds;
    state.counters["engine_cpu_s_per_video_s"] = engineCpu / seconds;
}

}  // namespace

// Each iteration plays the whole video in real time.
BENCHMARK(BM_TranscribeInRealTime)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    useOwnHome(home);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    clip();  // made once, before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
