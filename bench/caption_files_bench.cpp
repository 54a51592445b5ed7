// Reading a 100,000-cue caption file and writing it in the other format, set
// against the ffmpeg program converting the same file. Ours goes the way the
// editor saves: read the cues, make the document, write the other kind to a
// file. Compare the times of each pair: ours should take at most half of
// ffmpeg's. On a busy machine compare our CPU column with ffmpeg_cpu_ms.

#include "ffmpeg_program.h"

#include "captions/caption_file.h"
#include "captions/caption_style.h"

#include "platform/time_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <random>

namespace {

constexpr int cueCount = 100'000;

// Seconds of processor time the finished child processes used so far.
double childCpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}


bool writeFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

QString inFolder(const char* name)
{
    static const QString folder = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/kelvo-bench-captions");
        QDir().mkpath(path);
        return path;
    }();
    return folder + u'/' + QString::fromUtf8(name);
}

// Cues of one or two lines of a few words, some in italics or a colour, as
// subtitles have them; a third of a second apart, because ffmpeg writes no
// SubStation time past 9:59:59.99.
QString bigSrtText()
{
    std::mt19937 random(5);
    const QStringList words{"the",   "and",   "sign",   "hand", "camera", "what", "you",     "say",   "never", "again",
                            "later", "Oh,",   "well",   "maybe", "it's",  "fine", "really?", "yes!",  "look",  "there"};
    QString text;
    double t = 1;
    for (int i = 0; i < cueCount; ++i) {
        QString line;
        const int count = 3 + int(random() % 9);
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                line += k == 5 ? u'\n' : u' ';
            line += words[qsizetype(random() % std::uint32_t(words.size()))];
        }
        if (i % 10 == 0)
            line = QStringLiteral("<i>") + line + QStringLiteral("</i>");
        else if (i % 25 == 0)
            line = QStringLiteral("<font color=\"#ffcc00\">") + line + QStringLiteral("</font>");
        const double start = t;
        t += 0.25 + double(random() % 200) / 1000;
        text += QString::number(i + 1) + u'\n' + srtTimeText(start) + QStringLiteral(" --> ") + srtTimeText(t - 0.05)
                + u'\n' + line + QStringLiteral("\n\n");
    }
    return text;
}

// Made once before anything is timed: the .srt by us, the .ass by ffmpeg
// from it, so that each side reads a file the other wrote.
void makeFiles()
{
    if (!writeFile(inFolder("big.srt"), bigSrtText())
        || !runFfmpeg({"-v", "error", "-y", "-i", inFolder("big.srt"), inFolder("big.ass")}))
        std::abort();
}

const double hold = CaptionStyle().clearAfter;

void oursSrtToAss(benchmark::State& state)
{
    for (auto _ : state) {
        const CaptionFile::Loaded loaded = CaptionFile::load(inFolder("big.srt"));
        const Captions captions = Captions::fromImported(loaded.cues).captions;
        if (!writeFile(inFolder("ours.ass"),
                       captions.assText(CaptionStyle(), QStringLiteral("big"), std::nullopt, hold, 1920, 1080)))
            state.SkipWithError("write failed");
    }
    state.counters["cues"] = cueCount;
}

void ffmpegSrtToAss(benchmark::State& state)
{
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        if (!runFfmpeg({"-v", "error", "-y", "-i", inFolder("big.srt"), inFolder("ffmpeg.ass")}))
            state.SkipWithError("ffmpeg failed");
    }
    // ffmpeg's own processor time, to set against the CPU column of ours
    // when the machine is busy.
    state.counters["ffmpeg_cpu_ms"] = 1000 * (childCpuSeconds() - cpuBefore) / double(state.iterations());
}

void oursAssToSrt(benchmark::State& state)
{
    for (auto _ : state) {
        const CaptionFile::Loaded loaded = CaptionFile::load(inFolder("big.ass"));
        const Captions captions = Captions::fromImported(loaded.cues).captions;
        if (!writeFile(inFolder("ours.srt"), captions.srtText(false, hold)))
            state.SkipWithError("write failed");
    }
    state.counters["cues"] = cueCount;
}

void ffmpegAssToSrt(benchmark::State& state)
{
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        if (!runFfmpeg({"-v", "error", "-y", "-i", inFolder("big.ass"), inFolder("ffmpeg.srt")}))
            state.SkipWithError("ffmpeg failed");
    }
    // ffmpeg's own processor time, to set against the CPU column of ours
    // when the machine is busy.
    state.counters["ffmpeg_cpu_ms"] = 1000 * (childCpuSeconds() - cpuBefore) / double(state.iterations());
}

}  // namespace

BENCHMARK(oursSrtToAss)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegSrtToAss)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(oursAssToSrt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegAssToSrt)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
