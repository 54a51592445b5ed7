// What the overlay and the export ask for every drawn frame: the caption text
// shown at a time, and in roll-up mode the roll state, on a long document.

#include "captions/captions.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int wordCount = 10'000;
constexpr int sampleTimes = 100;
constexpr double hold = 4;

// A transcript-like document: words 0.3 s apart with pauses now and then,
// sentences of a few words, and two alternating speakers with colours of
// their own.
Captions longDocument()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 9);
    std::uniform_int_distribution<int> chance(0, 99);
    Captions captions;
    captions.offset = 0;
    double t = 0;
    bool newSentence = true;
    int speaker = 0;
    for (int i = 0; i < wordCount; ++i) {
        Word word{.w = QString(length(random), QChar(u'a' + i % 26)), .t = t};
        if (newSentence && chance(random) < 20) {
            speaker = 1 - speaker;
            word.a = LineInfo{.color = speaker ? QStringLiteral("FFCC00") : QStringLiteral("66CCFF"),
                              .speaker = speaker ? QStringLiteral("Ana") : QStringLiteral("Ben")};
        }
        newSentence = chance(random) < 12;
        if (newSentence)
            word.w += u'.';
        captions.words.push_back(word);
        t += chance(random) < 3 ? 5.0 : chance(random) < 5 ? 2.0 : 0.3;
    }
    return captions;
}

std::vector<double> spreadTimes(const Captions& captions)
{
    const double last = captions.words.back().t;
    std::vector<double> times;
    for (int i = 0; i < sampleTimes; ++i)
        times.push_back(last * (i + 0.5) / sampleTimes);
    return times;
}

// The overlay and the export show the lines-at-once form of the document
// unless the user turned that setting off.
void runMode(benchmark::State& state, bool oneLine, bool rollUp)
{
    const bool linesAtOnce = state.range(0) != 0;
    const Captions captions = longDocument().atOnce(linesAtOnce, hold);
    const std::vector<double> times = spreadTimes(captions);
    std::size_t next = 0;
    for (auto _ : state) {
        const double time = times[next++ % times.size()];
        benchmark::DoNotOptimize(captions.shownText(oneLine, rollUp, time, hold));
        if (rollUp)
            benchmark::DoNotOptimize(captions.rollState(time, hold));
    }
}

void ShownTextWordByWord(benchmark::State& state) { runMode(state, false, false); }
void ShownTextOneLine(benchmark::State& state) { runMode(state, true, false); }
void ShownTextAndRollStateRollUp(benchmark::State& state) { runMode(state, false, true); }

BENCHMARK(ShownTextWordByWord)->ArgName("linesAtOnce")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShownTextOneLine)->ArgName("linesAtOnce")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShownTextAndRollStateRollUp)->ArgName("linesAtOnce")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);  // the settings that default documents read
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
