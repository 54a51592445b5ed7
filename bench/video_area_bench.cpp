// What showing one frame of 1080p playback costs the editor's main thread:
// the frame handed over by the player, the slider and the clock, and the
// video area's repaint with its caption overlay in roll-up with the
// signers' word colours, on a transcript of about 3,000 captions. A
// 1080p30 H.264 clip plays at rate 1 through the real player; each
// iteration is the main thread's processor time from one shown frame to the
// next one painted, idle waiting not counted: the Time column. With
// withList:0 the caption list is hidden, which leaves what the video area
// itself costs.
//
// playAgainstMpv plays the whole clip in the shown editor and counts the
// processor time of the whole process per second of video and the share of
// the clip's frames that were painted, each new picture once however often
// it was painted; when a display and mpv are at hand, mpv then plays the
// same clip with the same captions at the same shown size, and the ratio
// compares the two.

#include "screen_bench_main.h"
#include "editor_screen_support.h"
#include "ffmpeg_program.h"

#include "process_seconds.h"

#include "ui/editor/list/caption_list.h"
#include "ui/editor/video/video_area.h"
#include "ui/editor/video/video_picture.h"
#include "ui/kit/reaction_pump.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <random>

namespace {

constexpr double playSeconds = 6;  // the length of playbackClip()
constexpr int wordCount = 20'000;
constexpr double frameRate = 30;

// Words 0.3 s apart with pauses now and then, sentences of a few words, and
// two signers taking turns, each with a colour of their own.
Captions transcript()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(2, 8);
    std::uniform_int_distribution<int> chance(0, 99);
    Captions captions;
    captions.offset = 0;
    double t = 0.2;
    bool newSentence = true;
    int signer = 0;
    for (int i = 0; i < wordCount; ++i) {
        Word word{.w = QString(length(random), QChar(u'a' + i % 26)), .t = t};
        if (newSentence && chance(random) < 30) {
            signer = 1 - signer;
            word.a = LineInfo{.color = signer ? QStringLiteral("FFCC00") : QStringLiteral("66CCFF"),
                              .speaker = signer ? QStringLiteral("Ana") : QStringLiteral("Ben")};
        }
        newSentence = chance(random) < 15;
        if (newSentence)
            word.w += u'.';
        captions.words.push_back(word);
        t += chance(random) < 3 ? 2.0 : 0.3;
    }
    return captions;
}

double mainThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The editor screen on the clip, in Advanced mode, with two-line roll-up captions.
struct Screen : ShownEditor {
    Screen()
    {
        CaptionStyle style = styles.style();
        style.lines = 2;
        style.roll = true;
        styles.setStyle(style);
        defaults.setValue(QStringLiteral("editorAdvanced"), true);
        model.setVideo(playbackClip(), playbackClip());
        model.document().setCaptions(transcript());
        model.setDuration(playSeconds);
        model.select(0, false);
        show();
    }
};

void showOnePlaybackFrame(benchmark::State& state)
{
    Screen screen;
    screen.view->captionList()->setVisible(state.range(0) != 0);
    EditorModel& model = screen.model;
    bool shown = false;
    QObject::connect(&model.playback(), &EditorPlayback::frameChanged, [&] { shown = true; });
    model.playback().play(0, std::nullopt, 1);
    for (auto _ : state) {
        const double start = mainThreadSeconds();
        shown = false;
        // Until the next frame is handed over, then until it is painted.
        while (!shown) {
            if (!model.playback().playing())
                model.playback().play(0, std::nullopt, 1);
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ReactionPump::shared().flush();
        QApplication::processEvents();
        state.SetIterationTime(mainThreadSeconds() - start);
    }
    model.stop();
}
BENCHMARK(showOnePlaybackFrame)->ArgName("withList")->Arg(1)->Arg(0)->UseManualTime()->Iterations(150)->Unit(benchmark::kMillisecond);

// Counts the frames of a play that one widget painted: each new picture of
// the model once, however often it was painted.
struct PaintCounter : QObject {
    const EditorModel& model;
    int paints = 0;
    qint64 last = 0;
    explicit PaintCounter(const EditorModel& m) : model(m) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && model.playback().frame().cacheKey() != last) {
            last = model.playback().frame().cacheKey();
            ++paints;
        }
        return false;
    }
};

QString srtTime(const double seconds)
{
    const auto ms = qint64(std::llround(std::max(seconds, 0.0) * 1000));
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3'600'000, 2, 10, QChar(u'0'))
        .arg(ms / 60'000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// The captions of the clip's length as an .srt file for mpv.
QString srtFile(const Captions& captions)
{
    QString text;
    int number = 0;
    for (const Captions::Line& line : captions.captionLines(0)) {
        if (line.start > playSeconds)
            break;
        text += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                    .arg(++number)
                    .arg(srtTime(line.start), srtTime(line.end), line.text);
    }
    const QString path = QDir::tempPath() + QStringLiteral("/kelvo-bench-play.srt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

double childSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// mpv's processor seconds for playing the clip at `size`, or none.
std::optional<double> mpvSeconds(const QString& captions, const QSize size)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY") || captions.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double before = childSeconds();
    process.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"), QStringLiteral("--no-audio"),
                        QStringLiteral("--hwdec=no"), QStringLiteral("--vo=x11"),
                        QStringLiteral("--geometry=%1x%2").arg(size.width()).arg(size.height()),
                        QStringLiteral("--sub-file=") + captions, playbackClip()});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return childSeconds() - before;
}

void playAgainstMpv(benchmark::State& state)
{
    Screen screen;
    EditorModel& model = screen.model;
    VideoPicture* picture = screen.view->videoArea()->picture();
    PaintCounter counter(model);
    picture->installEventFilter(&counter);
    double ours = 0;
    double theirs = 0;
    int painted = 0;
    bool compared = true;
    for (auto _ : state) {
        counter.paints = 0;
        counter.last = model.playback().frame().cacheKey();
        const double before = processSeconds();
        model.playback().play(0, std::nullopt, 1);
        while (model.playback().playing())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The paint of the last frame may come after the end of the play.
        QApplication::processEvents();
        const double played = processSeconds() - before;
        ours += played;
        state.SetIterationTime(played);
        painted += counter.paints;
        const std::optional<double> mpv = mpvSeconds(srtFile(model.document().captions()), picture->layout().picture.size().toSize());
        compared = compared && mpv;
        theirs += mpv.value_or(0);
    }
    const double videoSeconds = playSeconds * double(state.iterations());
    state.counters["cpu_s_per_video_s"] = ours / videoSeconds;
    // The clip holds a whole number of frames; the product of its rate and
    // length may fall a hair either side of it.
    state.counters["frames_painted"] = double(painted) / std::round(frameRate * videoSeconds);
    if (compared && theirs > 0) {
        state.counters["mpv_cpu_s_per_video_s"] = theirs / videoSeconds;
        state.counters["mpv_ratio"] = ours / theirs;
    }
}
BENCHMARK(playAgainstMpv)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
