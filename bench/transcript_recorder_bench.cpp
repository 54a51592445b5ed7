// The cue builder over a one-hour transcription: 3,600 snapshots of a text
// that grows to about 9,000 words, one a second, each revising the word it
// ended with. Target: under a second. The held_bytes counter is the memory
// the recorder holds for the hour; full_text_bytes is what keeping every
// snapshot's whole text would take.

#include "captions/transcript_recorder.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <random>

namespace {

constexpr int snapshotCount = 3600;

// Each second two or three words more, sentences of 8 to 16 words; the
// newest word is first heard wrong and put right a second later.
std::vector<TranscriptSnapshot> oneHour(const QStringList& vocabulary)
{
    std::mt19937 random(1);
    QStringList words;
    int sentenceLeft = 12;
    std::vector<TranscriptSnapshot> snapshots;
    for (int second = 0; second < snapshotCount; ++second) {
        for (int k = 2 + int(random() % 2); k > 0; --k) {
            QString word = vocabulary[qsizetype(random() % std::uint32_t(vocabulary.size()))];
            if (--sentenceLeft == 0) {
                word += u'.';
                sentenceLeft = 8 + int(random() % 9);
            }
            words.append(word);
        }
        QString text = words.join(u' ');
        text.chop(1);  // the newest word is not yet heard right
        snapshots.push_back({double(second), text + u'h'});
    }
    return snapshots;
}

const QStringList plainWords{"we", "signed", "the", "form", "today", "and", "then", "went", "home", "because",
                             "it", "was", "late", "my", "friend", "asked", "about", "your", "family", "again"};
const QStringList accentedWords{"wir", "haben", "das", "Formular", "heute", "gemeinsam", "unterschrieben", "und",
                                "sind", "nach", "Hause", "gegangen", "weil", "es", "spät", "war", "für", "Müller",
                                "café", "naïve"};

const QStringList devanagariWords =
    QStringLiteral("\u0939\u092E \u0906\u091C \u092B\u0949\u0930\u094D\u092E \u092A\u0930 "
                   "\u0939\u0938\u094D\u0924\u093E\u0915\u094D\u0937\u0930 \u0915\u093F\u090F \u0914\u0930 "
                   "\u092B\u093F\u0930 \u0918\u0930 \u0917\u090F \u0915\u094D\u092F\u094B\u0902\u0915\u093F "
                   "\u0926\u0947\u0930 \u0939\u094B \u0917\u0908 \u0925\u0940 \u092E\u0947\u0930\u0947 "
                   "\u0926\u094B\u0938\u094D\u0924 \u0928\u0947 \u092A\u0942\u091B\u093E")
        .split(u' ');

void cuesOfOneHour(benchmark::State& state, const QStringList& vocabulary)
{
    const std::vector<TranscriptSnapshot> snapshots = oneHour(vocabulary);
    const std::size_t before = mallinfo2().uordblks;
    TranscriptRecorder recorder;
    for (const TranscriptSnapshot& snapshot : snapshots)
        recorder.record(snapshot.text, snapshot.time);
    const std::size_t held = mallinfo2().uordblks - before;

    std::size_t cues = 0;
    for (auto _ : state)
        cues = recorder.cues(84, double(snapshotCount), 1.5, 1.2, 3.0).size();

    std::size_t fullText = 0;
    for (const TranscriptSnapshot& snapshot : snapshots)
        fullText += std::size_t(snapshot.text.size()) * sizeof(QChar);
    state.counters["cues"] = double(cues);
    state.counters["words"] = double(snapshots.back().text.count(u' ') + 1);
    state.counters["held_bytes"] = double(held);
    state.counters["full_text_bytes"] = double(fullText);
}

}  // namespace

BENCHMARK_CAPTURE(cuesOfOneHour, plain, plainWords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cuesOfOneHour, accented, accentedWords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cuesOfOneHour, devanagari, devanagariWords)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
