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
// playAgainstMpv plays a 30-second clip at 1080p30 and at 2160p30 in the
// shown editor and measures its steady state, from 5 s into the play to
// 25 s: the processor time of the whole process per second of video, and
// the share of the clip's frames that were painted in that span, each new
// picture once however often it was painted. When a display and mpv are
// at hand, mpv then plays the same clip with the same captions at the same
// shown size, measured over the same span of its play (its start-up and
// exit left out, as ours are), and the ratio compares the two.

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
#include <QThread>

#include <unistd.h>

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

// The editor screen on the clip, in Advanced mode, with two-line roll-up captions.
struct Screen : ShownEditor {
    explicit Screen(const QString& clip = playbackClip(), const double seconds = playSeconds)
    {
        CaptionStyle style = styles.style();
        style.lines = 2;
        style.roll = true;
        styles.setStyle(style);
        defaults.setValue(QStringLiteral("editorAdvanced"), true);
        model.setVideo(clip, clip);
        model.document().setCaptions(transcript());
        model.setDuration(seconds);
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
        const double start = threadSeconds();
        shown = false;
        // Until the next frame is handed over, then until it is painted.
        while (!shown) {
            if (!model.playback().playing())
                model.playback().play(0, std::nullopt, 1);
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ReactionPump::shared().flush();
        QApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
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
QString srtFile(const Captions& captions, const double seconds)
{
    QString text;
    int number = 0;
    for (const Captions::Line& line : captions.captionLines(0)) {
        if (line.start > seconds)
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

// The span of a play measured as its steady state, in seconds of video.
constexpr double steadyFrom = 5;
constexpr double steadyTo = 25;
constexpr double steadyClipSeconds = 30;

// The processor seconds a running process has spent so far, all its threads,
// as the kernel counts them; none once it is gone.
std::optional<double> processorSecondsOf(const qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // After the command's closing parenthesis come the state (the third
    // field), then the others: the user and system times are the 14th and 15th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// mpv's processor seconds per second of video over the steady span of
// playing `clip` at `size`, or none.
std::optional<double> mpvSteadySeconds(const QString& clip, const QString& captions, const QSize size)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY") || captions.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"), QStringLiteral("--no-audio"),
                        QStringLiteral("--hwdec=no"), QStringLiteral("--vo=x11"),
                        QStringLiteral("--geometry=%1x%2").arg(size.width()).arg(size.height()),
                        QStringLiteral("--sub-file=") + captions, clip});
    if (!process.waitForStarted())
        return std::nullopt;
    // mpv shows its first picture well within the first seconds; from then
    // on its play keeps to the clock, as ours does.
    QThread::msleep(static_cast<unsigned long>(steadyFrom * 1000));
    const std::optional<double> from = processorSecondsOf(process.processId());
    QThread::msleep(static_cast<unsigned long>((steadyTo - steadyFrom) * 1000));
    const std::optional<double> to = processorSecondsOf(process.processId());
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !from
        || !to)
        return std::nullopt;
    return (*to - *from) / (steadyTo - steadyFrom);
}

void playAgainstMpv(benchmark::State& state)
{
    const QString clip = steadyPlaybackClip(int(state.range(0)));
    Screen screen(clip, steadyClipSeconds);
    EditorModel& model = screen.model;
    VideoPicture* picture = screen.view->videoArea()->picture();
    PaintCounter counter(model);
    picture->installEventFilter(&counter);
    double ours = 0;
    double theirs = 0;
    double played = 0;
    int painted = 0;
    bool compared = true;
    for (auto _ : state) {
        std::optional<std::pair<double, double>> from;  // playhead and processor seconds
        std::optional<std::pair<double, double>> to;
        int paintsFrom = 0;
        model.playback().play(0, std::nullopt, 1);
        while (model.playback().playing()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const double playhead = model.playback().playhead();
            if (!from && playhead >= steadyFrom) {
                from = std::pair(playhead, processSeconds());
                paintsFrom = counter.paints;
            } else if (from && !to && playhead >= steadyTo) {
                to = std::pair(playhead, processSeconds());
                painted += counter.paints - paintsFrom;
            }
        }
        if (!from || !to) {
            state.SkipWithError("the play never reached its steady span");
            return;
        }
        const double seconds = to->second - from->second;
        const double span = to->first - from->first;
        ours += seconds;
        played += span;
        state.SetIterationTime(seconds / span);
        const std::optional<double> mpv = mpvSteadySeconds(clip, srtFile(model.document().captions(), steadyClipSeconds),
                                                           picture->layout().picture.size().toSize());
        compared = compared && mpv;
        theirs += mpv.value_or(0) * span;
    }
    state.counters["cpu_s_per_video_s"] = ours / played;
    state.counters["frames_painted"] = double(painted) / (frameRate * played);
    if (compared && theirs > 0) {
        state.counters["mpv_cpu_s_per_video_s"] = theirs / played;
        state.counters["mpv_ratio"] = ours / theirs;
    }
}
BENCHMARK(playAgainstMpv)->ArgName("height")->Arg(1080)->Arg(2160)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
