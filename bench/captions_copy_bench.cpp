// The editor copies the whole document on every edit and keeps one copy per
// undo step: copying a two-hour transcript should take under 1 ms and its
// copy hold under 2 MB (the copy_bytes counter).

#include "captions/captions.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <optional>
#include <random>

namespace {

constexpr int wordCount = 20'000;
constexpr double duration = 2 * 60 * 60;

// A transcript-like document: words of a few letters spread evenly over two
// hours, captions of a few words that end at their last word, and two
// alternating speakers with colours of their own on each caption's first word.
Captions twoHourDocument()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(1, 9);
    std::uniform_int_distribution<int> chance(0, 99);
    Captions captions;
    captions.offset = 0;
    int speaker = 0;
    bool firstOfCaption = true;
    for (int i = 0; i < wordCount; ++i) {
        Word word{.w = QString(length(random), QChar(u'a' + i % 26)), .t = duration * i / wordCount};
        if (firstOfCaption) {
            speaker = chance(random) < 30 ? 1 - speaker : speaker;
            word.a = LineInfo{.color = speaker ? QStringLiteral("FFCC00") : QStringLiteral("66CCFF"),
                              .speaker = speaker ? QStringLiteral("Ana") : QStringLiteral("Ben")};
        } else if (chance(random) < 10) {
            word.n = true;
        }
        firstOfCaption = chance(random) < 12;
        if (firstOfCaption)
            word.e = word.t + 0.5;
        captions.words.push_back(word);
    }
    return captions;
}

// Bytes of the heap in use, to tell how much a copy adds.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void copyDocument(benchmark::State& state)
{
    const Captions document = twoHourDocument();
    std::optional<Captions> copy;
    std::size_t copyBytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        copy.emplace(document);
        benchmark::DoNotOptimize(*copy);
        state.PauseTiming();
        copyBytes = heapInUse() - before;
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = wordCount;
    state.counters["copy_bytes"] = double(copyBytes);
}

}  // namespace

BENCHMARK(copyDocument)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
