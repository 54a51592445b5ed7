// Spelling as the caption list and the "Next typo" count ask for it: the
// whole text of each caption of a long document, once per distinct text,
// with the installed US English dictionary.

#include "editor/spell_checker.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int captionCount = 3'000;

// Caption-like sentences of six to nine words, one word in twenty misspelt.
QStringList captionTexts()
{
    const QStringList vocabulary = QStringLiteral(
        "the signer said that we would meet again tomorrow morning after work and talk about "
        "everything that happened during the long winter when nobody could travel far from home")
                                       .split(u' ');
    std::mt19937 random(11);
    std::uniform_int_distribution<qsizetype> pick(0, vocabulary.size() - 1);
    std::uniform_int_distribution<int> length(6, 9);
    std::uniform_int_distribution<int> chance(0, 19);
    QStringList texts;
    for (int i = 0; i < captionCount; ++i) {
        QStringList words;
        for (int n = length(random); n > 0; --n)
            words << (chance(random) == 0 ? QStringLiteral("mispelt") : vocabulary[pick(random)]);
        words.front()[0] = words.front()[0].toUpper();
        texts << words.join(u' ') + u'.';
    }
    return texts;
}

// Skips the benchmark when the dictionary isn't installed.
std::optional<SpellChecker::Dictionary> english(benchmark::State& state)
{
    std::optional<SpellChecker::Dictionary> dictionary =
        SpellChecker::find(SpellChecker::systemFolders(), QStringLiteral("en_US"));
    if (!dictionary)
        state.SkipWithError("no en_US dictionary installed");
    return dictionary;
}

// Loading the dictionary, which the first caption list that draws waits for.
void loadDictionary(benchmark::State& state)
{
    const std::optional<SpellChecker::Dictionary> dictionary = english(state);
    if (!dictionary)
        return;
    QTemporaryDir dir;
    for (auto _ : state) {
        SpellChecker checker(dictionary, dir.filePath(QStringLiteral("learned.txt")));
        benchmark::DoNotOptimize(checker.isOn());
    }
}
BENCHMARK(loadDictionary)->Unit(benchmark::kMillisecond);

// Every caption checked once: the cold "Next typo" count of a whole document.
void checkEveryCaption(benchmark::State& state)
{
    const std::optional<SpellChecker::Dictionary> dictionary = english(state);
    if (!dictionary)
        return;
    QTemporaryDir dir;
    const SpellChecker checker(dictionary, dir.filePath(QStringLiteral("learned.txt")));
    const QStringList texts = captionTexts();
    for (auto _ : state) {
        int typos = 0;
        for (const QString& text : texts)
            typos += checker.hasMisspelling(text) ? 1 : 0;
        benchmark::DoNotOptimize(typos);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(checkEveryCaption)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
