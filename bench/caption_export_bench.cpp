// Burning captions into a clip, set against the ffmpeg program doing the
// same with its subtitles filter, the same x264 settings and the sound
// copied, on the same generated clip with the same captions, at 720p, 1080p
// and 2160p. Each export runs in a fresh process, as a user's first export
// does (this program runs itself with --export-once), and each is measured
// by the processor time of that whole process; both run one after the
// other in every iteration, so that both see the same load on the machine.
// Compare the iteration time (ours) with the "ffmpeg_s" counter, or read
// "ratio".

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "media/caption_exporter.h"

#include "ffmpeg_program.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr double hold = 4.0;

QString benchFile(const char* name)
{
    return QDir::tempPath() + QStringLiteral("/kelvo-export-bench-") + QString::fromUtf8(name);
}

// Ten seconds at 30 frames per second with AAC sound, `height` rows high.
QString clip(const int height)
{
    const int width = height * 16 / 9;
    return benchClip(QStringLiteral("kelvo-export-bench-%1p.mp4").arg(height),
                     {"-v", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=size=%1x%2:rate=30").arg(width).arg(height), "-f", "lavfi", "-i",
                      "sine=frequency=440", "-t", "10", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                      "-c:a", "aac", "-shortest"});
}

// Four captions, each shown whole from its start, as the editor exports them
// with lines at once on.
const Captions& captions()
{
    static const Captions document = [] {
        Captions captions;
        captions.offset = 0;
        const std::vector<std::pair<double, QString>> sentences{
            {0.5, QStringLiteral("Welcome to the captioned video test.")},
            {2.5, QStringLiteral("Every frame carries the text that is shown.")},
            {5.0, QStringLiteral("Long captions wrap onto a second line when they do not fit the picture.")},
            {8.0, QStringLiteral("Thank you for watching.")},
        };
        for (const auto& [start, text] : sentences) {
            const QStringList words = splitWords(text);
            for (qsizetype i = 0; i < words.size(); ++i) {
                Word word{.w = words[i], .t = start + 0.2 * double(i)};
                if (i == words.size() - 1)
                    word.e = start + 1.8;
                captions.words.push_back(word);
            }
        }
        return captions.atOnce(true, hold);
    }();
    return document;
}

QString assTime(double seconds)
{
    const int centiseconds = int(std::lround(seconds * 100));
    return QString::asprintf("%d:%02d:%02d.%02d", centiseconds / 360000, centiseconds / 6000 % 60,
                             centiseconds / 100 % 60, centiseconds % 100);
}

// The same captions for the subtitles filter: the same font at about the same
// size (libass sizes a font by its whole height, Qt by its em), white with a
// dark outline, at the bottom.
const QString& assFile()
{
    static const QString path = [] {
        QString script = QStringLiteral(
            "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n"
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
            "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
            "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
            "Style: Default,Quicksand,82,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,1,0,0,0,100,100,0,0,1,4,0,2,"
            "53,53,53,1\n\n"
            "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");
        for (const Captions::Line& line : captions().captionLines(hold)) {
            script += QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,%3\n")
                          .arg(assTime(line.start), assTime(line.end), QString(line.text).replace(u'\n', "\\N"));
        }
        QFile file(benchFile("captions.ass"));
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
            std::abort();
        return file.fileName();
    }();
    return path;
}

void exportOnce(const QString& source, const QString& output)
{
    CaptionStyle style;
    style.clearAfter = hold;
    CaptionExporter::exportVideo(source, captions(), style, output);
}

double childSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor seconds of a program run to its end, or none when it failed.
std::optional<double> processorSeconds(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double before = childSeconds();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return childSeconds() - before;
}

void exportAgainstFfmpeg(benchmark::State& state)
{
    const QString source = clip(int(state.range(0)));
    const QString ours = benchFile("ours.mp4");
    const QString theirs = benchFile("ffmpeg.mp4");
    double ffmpegSeconds = 0;
    double oursSeconds = 0;
    for (auto _ : state) {
        const std::optional<double> exported =
            processorSeconds(QCoreApplication::applicationFilePath(), {QStringLiteral("--export-once"), source, ours});
        if (!exported) {
            state.SkipWithError("the export failed");
            break;
        }
        state.SetIterationTime(*exported);
        oursSeconds += *exported;

        const std::optional<double> ffmpeg =
            processorSeconds(QStringLiteral("/usr/bin/ffmpeg"),
                             {"-v", "error", "-y", "-i", source, "-vf", "subtitles=" + assFile(), "-c:v", "libx264",
                              "-preset", "medium", "-crf", "18", "-c:a", "copy", theirs});
        if (!ffmpeg) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        ffmpegSeconds += *ffmpeg;
    }
    state.counters["ffmpeg_s"] = benchmark::Counter(ffmpegSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ffmpegSeconds > 0 ? oursSeconds / ffmpegSeconds : 0;
    QFile::remove(ours);
    QFile::remove(theirs);
}

}  // namespace

BENCHMARK(exportAgainstFfmpeg)->ArgName("height")->Arg(720)->Arg(1080)->Arg(2160)->Unit(benchmark::kSecond)->UseManualTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // fonts
    if (argc == 4 && QByteArray(argv[1]) == "--export-once") {
        try {
            exportOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        } catch (const CaptionExporter::Failure&) {
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    for (const int height : {720, 1080, 2160})
        clip(height);  // made once, before anything is timed
    assFile();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
