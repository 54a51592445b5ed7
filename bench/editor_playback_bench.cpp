// Playing a video in the editor and making its timeline thumbnails.
// Playback: a 1080p30 H.264 clip played at rate 1 with the pictures handed
// to the main thread; cpu_s_per_video_s is the whole process's processor
// time per second of video. Thumbnails: 60 timeline pictures of a one-hour
// 1080p video through the model, against the ffmpeg program pulling the same
// 60 key-frame pictures in one run with `-skip_frame nokey`; compare the
// wall times of the pair.

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "media/video_track.h"

#include "editor/standard_editor_ports.h"
#include "ffmpeg_program.h"
#include "editor_bench_support.h"
#include "own_home.h"
#include "process_seconds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr double playSeconds = 6;  // the length of playbackClip()
constexpr int thumbnailCount = 60;
constexpr double hourSeconds = 3600;

// One minute encoded once, then copied sixty times over into one file.
const QString& hourClip()
{
    static const QString minute = benchClip(
        QStringLiteral("kelvo-bench-1080p30-minute.mp4"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "60", "-c:v", "libx264",
         "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    static const QString path = benchClip(QStringLiteral("kelvo-bench-1080p30-hour.mp4"),
                                          {"-v", "error", "-y", "-stream_loop", "59", "-i", minute, "-c", "copy"});
    return path;
}

// The editor with a video open and nothing else.
struct Editor {
    EditorModel model;

    Editor(const QString& video, const double duration)
        : model(standardEditorPorts({.dialogs = std::make_unique<NoEditorDialogs>()}), StyleStore::shared())
    {
        model.setDuration(duration);
        model.setVideoURL(video);
    }

    // Turns the event loop until `done` holds.
    template <typename Sender, typename Signal>
    void waitFor(const Sender* sender, Signal changed, const std::function<bool()>& done)
    {
        QEventLoop loop;
        QObject::connect(sender, changed, &loop, [&] {
            if (done())
                loop.quit();
        });
        if (!done())
            loop.exec();
    }
};

void playAtRateOne(benchmark::State& state)
{
    Editor editor(playbackClip(), playSeconds);
    int frames = 0;
    QObject::connect(&editor.model.playback(), &EditorPlayback::frameChanged, [&] { ++frames; });
    double cpu = 0;
    for (auto _ : state) {
        const double before = processSeconds();
        editor.model.playback().play(0, std::nullopt, 1);
        editor.waitFor(&editor.model.playback(), &EditorPlayback::playingChanged, [&] { return !editor.model.playback().playing(); });
        cpu += processSeconds() - before;
    }
    const double videoSeconds = playSeconds * double(state.iterations());
    state.counters["cpu_s_per_video_s"] = cpu / videoSeconds;
    state.counters["frames_per_video_s"] = double(frames) / videoSeconds;
}

double thumbnailTime(const int slot)
{
    return (slot + 0.5) * hourSeconds / thumbnailCount;
}

// Slots half a stretch apart: slot 2k + 1 stands for thumbnailTime(k).
constexpr double halfSlot = hourSeconds / thumbnailCount / 2;

void timelineThumbnails(benchmark::State& state)
{
    Editor editor(hourClip(), hourSeconds);
    for (auto _ : state) {
        editor.model.thumbnails().resetThumbs();
        for (int slot = 0; slot < thumbnailCount; ++slot)
            editor.model.thumbnails().thumbnail(halfSlot, 2 * slot + 1);
        editor.waitFor(&editor.model.thumbnails(), &EditorThumbnails::thumbsChanged, [&] { return editor.model.thumbnails().thumbCount() == thumbnailCount; });
    }
}

// The key frames the model's pictures come from, as an ffmpeg selection.
QString keyframeSelection()
{
    VideoTrack track = VideoTrack::open(hourClip(), 1);
    QStringList terms;
    for (int slot = 0; slot < thumbnailCount; ++slot) {
        const double keyframe = track.keyframeBefore(thumbnailTime(slot));
        terms << QStringLiteral("between(t\\,%1\\,%2)").arg(keyframe - 0.001, 0, 'f', 3).arg(keyframe + 0.001, 0, 'f', 3);
    }
    return QStringLiteral("select='") + terms.join(u'+') + QStringLiteral("',scale=192:108");
}

void ffmpegKeyframeThumbnails(benchmark::State& state)
{
    const QString filter = keyframeSelection();
    for (auto _ : state) {
        if (!runFfmpeg({"-v", "error", "-skip_frame", "nokey", "-i", hourClip(), "-vf", filter, "-fps_mode",
                        "passthrough", "-pix_fmt", "bgra", "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
    }
}

}  // namespace

BENCHMARK(playAtRateOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(timelineThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegKeyframeThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    const QTemporaryDir home;
    useOwnHome(home);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    playbackClip();  // made once, before anything is timed
    hourClip();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
