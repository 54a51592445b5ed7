// Whether the editor's memory levels off through a long editing session: the
// editor screen in a window of its own, on a 60 s video with 40 captions in
// Advanced mode, gets a scripted mix of the user's inputs through real
// events: Ctrl+wheel zooms that sweep the timeline through its zoom levels,
// wheel pans, plays stopped after a few frames, seeks by pressing the
// timeline, typed text, the look popover, window resizes and a save now and
// then. Resident memory is read after a warm-up, half way through the rest
// and at the end; the growth over the second half, as a share of the
// warm-up figure, is what must stay small (5 % at most). `session/short`
// only checks that the session runs.

#include "screen_bench_main.h"
#include "editor_screen_support.h"
#include "ffmpeg_program.h"

#include "editor/editor_opening.h"
#include "platform/malloc_arenas.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/timeline/timeline_lanes.h"

#include <QFile>
#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <random>

namespace {

constexpr double clipSeconds = 60;
constexpr int captionCount = 40;

// A minute of 720p30 H.264 with a key frame every two seconds.
const QString& sessionClip()
{
    static const QString path = benchClip(
        QStringLiteral("kelvo-bench-720p30-minute.mp4"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30", "-t", "60", "-c:v", "libx264",
         "-preset", "veryfast", "-g", "60", "-pix_fmt", "yuv420p"});
    return path;
}

QString srtTime(const int ms)
{
    return QStringLiteral("00:%1:%2,%3")
        .arg(ms / 60'000, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// 40 captions spread over the minute, written to `path`.
bool writeCaptions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int every = int(clipSeconds * 1000) / captionCount;
    for (int i = 0; i < captionCount; ++i) {
        const int start = i * every + 100;
        file.write(QStringLiteral("%1\n%2 --> %3\ncaption number %1 with a few words\n\n")
                       .arg(i + 1)
                       .arg(srtTime(start), srtTime(start + every - 300))
                       .toUtf8());
    }
    return file.error() == QFileDevice::NoError;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Lets the screen's reactions, its background work and their answers run
// for a while.
void runFor(const int milliseconds)
{
    QTest::qWait(milliseconds);
    settleScreen();
}

class Session {
public:
    Session()
    {
        shown.defaults.setValue(QStringLiteral("editorAdvanced"), true);
        const QString captions = shown.folder.filePath(QStringLiteral("session.srt"));
        if (!writeCaptions(captions))
            std::abort();
        shown.model.opening().open({sessionClip(), captions}, true);
        if (!QTest::qWaitFor([&] { return shown.model.hasVideo() && !shown.model.loading(); }, 60'000))
            std::abort();
        shown.show();
        shown.view->resize(smallWindow);
        shown.model.select(0, false);
        runFor(200);
    }

    // One input of the mix, chosen by `random`.
    void step(std::mt19937& random)
    {
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
        case 1:
            zoomSweep();
            break;
        case 2:
            wheel(std::uniform_int_distribution<int>(-3, 3)(random), Qt::NoModifier);
            break;
        case 3:
        case 4:
            playAFewFrames();
            break;
        case 5:
            pressTimeline(std::uniform_real_distribution<double>(0.05, 0.95)(random));
            break;
        case 6:
            type(random);
            break;
        case 7:
            toggleLook();
            break;
        case 8:
            resize();
            break;
        default:
            key(Qt::Key_Down);
            break;
        }
        if (++steps_ % 50 == 0) {
            shown.view->save();
            settleScreen();
        }
        runFor(20);
    }

private:
    static constexpr QSize smallWindow{1180, 800};
    static constexpr QSize largeWindow{1600, 1000};

    TimelineLanes& lanes() const { return *shown.view->findChild<TimelineLanes*>(); }

    void wheel(const int notches, const Qt::KeyboardModifiers modifiers)
    {
        TimelineLanes& target = lanes();
        const QPointF at = QRectF(target.rect()).center();
        QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&target, &event);
        settleScreen();
    }

    // Zooms a few notches one way, letting the pictures of each level come;
    // the way turns at the narrowest and the widest window.
    void zoomSweep()
    {
        for (int notch = 0; notch < 4; ++notch) {
            const double before = shown.model.timeline().span();
            wheel(zoomingIn_ ? 1 : -1, Qt::ControlModifier);
            if (shown.model.timeline().span() == before)
                zoomingIn_ = !zoomingIn_;
            runFor(15);
        }
    }

    void key(const Qt::Key key, const Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shown.view.get();
        QTest::keyClick(target, key, modifiers);
        settleScreen();
    }

    // Ctrl+P plays; once a few frames were shown, Ctrl+P stops.
    void playAFewFrames()
    {
        key(Qt::Key_P, Qt::ControlModifier);
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&shown.model.playback(), &EditorPlayback::frameChanged, [&] { ++frames; });
        // A play slower than that is stopped all the same.
        static_cast<void>(QTest::qWaitFor([&] { return frames >= 6 || !shown.model.playback().playing(); }, 3000));
        QObject::disconnect(counting);
        if (shown.model.playback().playing())
            key(Qt::Key_P, Qt::ControlModifier);
    }

    // Presses the ruler at `fraction` of its width, which seeks there.
    void pressTimeline(const double fraction)
    {
        TimelineLanes& target = lanes();
        const QPoint at(int(target.width() * fraction), 8);
        QTest::mousePress(&target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&target, Qt::LeftButton, {}, at);
        settleScreen();
    }

    void type(std::mt19937& random)
    {
        CaptionTextEdit* box = shown.view->captionBox()->textBox();
        box->setFocus();
        QTest::keyClicks(box, QString(QChar(u'a' + std::uniform_int_distribution<int>(0, 25)(random))));
        QTest::keyClick(box, Qt::Key_Return);
        shown.view->setFocus();
        settleScreen();
    }

    void toggleLook()
    {
        shown.view->setShowLook(true);
        runFor(30);
        shown.view->setShowLook(false);
        settleScreen();
    }

    void resize()
    {
        shown.view->resize(shown.view->size() == smallWindow ? largeWindow : smallWindow);
        settleScreen();
    }

public:
    ShownEditor shown;

private:
    bool zoomingIn_ = true;
    int steps_ = 0;
};

// Runs `warmUp` steps, then twice `half` more, reading resident memory after
// each stretch.
void session(benchmark::State& state, const int warmUp, const int half)
{
    for (auto _ : state) {
        Session session;
        std::mt19937 random(11);
        for (int i = 0; i < warmUp; ++i)
            session.step(random);
        const double warm = residentMegabytes();
        for (int i = 0; i < half; ++i)
            session.step(random);
        const double middle = residentMegabytes();
        for (int i = 0; i < half; ++i)
            session.step(random);
        const double end = residentMegabytes();
        state.counters["rss_warm_mb"] = warm;
        state.counters["rss_middle_mb"] = middle;
        state.counters["rss_end_mb"] = end;
        state.counters["second_half_growth_pct"] = warm > 0 ? 100 * (end - middle) / warm : 0;
        session.shown.model.stop();
        settleScreen();
    }
}
BENCHMARK_CAPTURE(session, short, 10, 5)->Iterations(1)->Unit(benchmark::kSecond);
// Twice, whatever the repetitions asked for: each run takes minutes.
BENCHMARK_CAPTURE(session, long, 150, 300)->Iterations(1)->Repetitions(2)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // As the application does.
    boundMallocArenas();
    return runScreenBenchmarksAtHome(argc, argv);
}
