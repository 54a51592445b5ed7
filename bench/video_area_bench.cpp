// What showing one frame of 1080p playback costs the editor's main thread:
// the frame handed over by the player, the slider and the clock, and the
// video area's repaint with its caption overlay in roll-up with the
// signers' word colours, on a transcript of about 3,000 captions. A
// 1080p30 H.264 clip plays at rate 1 through the real player; each
// iteration is the main thread's processor time from one shown frame to the
// next one painted, idle waiting not counted: the Time column. With
// withList:0 the caption list is hidden, which leaves what the video area
// itself costs.

#include "screen_bench_main.h"
#include "editor_screen_support.h"
#include "ffmpeg_program.h"

#include "ui/editor/caption_list.h"
#include "ui/kit/reaction_pump.h"

#include <QApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>

namespace {

constexpr double playSeconds = 6;  // the length of playbackClip()
constexpr int wordCount = 20'000;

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
        model.setCaptions(transcript());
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
    QObject::connect(&model, &EditorModel::frameChanged, [&] { shown = true; });
    model.play(0, std::nullopt, 1);
    for (auto _ : state) {
        const double start = mainThreadSeconds();
        shown = false;
        // Until the next frame is handed over, then until it is painted.
        while (!shown) {
            if (!model.playing())
                model.play(0, std::nullopt, 1);
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ReactionPump::shared().flush();
        QApplication::processEvents();
        state.SetIterationTime(mainThreadSeconds() - start);
    }
    model.stop();
}
BENCHMARK(showOnePlaybackFrame)->ArgName("withList")->Arg(1)->Arg(0)->UseManualTime()->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
