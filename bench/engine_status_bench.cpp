// How long the engine's status views take to draw on the main thread: the
// glowing frame over the whole window while a run is under way, and the
// status pill answering a change of state.

#include "screen_bench_main.h"
#include "ui/transcribe/engine_glow.h"
#include "ui/transcribe/status_pill.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// One frame of the glow's fade, over a window of the usual size.
void EngineGlowPaint(benchmark::State& state)
{
    EngineGlow glow(EngineDisplay::ready);
    glow.resize(1180, 800);
    glow.show();
    glow.setEngine(EngineDisplay::transcribing);
    QTest::qWait(600);  // the fade-in over
    for (auto _ : state)
        glow.repaint();
}

// A run paused and resumed: new texts, symbol and tint.
void StatusPillChange(benchmark::State& state)
{
    StatusPill pill(EngineDisplay::transcribing);
    pill.show();
    if (!QTest::qWaitForWindowExposed(&pill))
        state.SkipWithError("the pill never showed");
    bool paused = false;
    for (auto _ : state) {
        paused = !paused;
        pill.setEngine(paused ? EngineDisplay::paused : EngineDisplay::transcribing);
        pill.repaint();
    }
}

BENCHMARK(EngineGlowPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(StatusPillChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
