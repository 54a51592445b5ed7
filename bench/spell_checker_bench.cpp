// Spelling as the caption list and the "Next typo" count ask for it: the
// whole text of each caption of a long document, with the installed US
// English dictionary.

#include "editor/spell_checker.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int captionCount = 3'000;

// Caption-like sentences of six to nine words drawn from a vocabulary of
// some two thousand words, one word in twenty misspelt.
QStringList captionTexts(const SpellChecker::Dictionary& dictionary)
{
    QFile file(dictionary.words);
    file.open(QIODevice::ReadOnly);
    QStringList vocabulary;
    const QStringList entries = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 1; i < entries.size(); i += 40) {
        const QString word = entries[i].section(u'/', 0, 0);
        if (!word.isEmpty() && !word.front().isDigit())
            vocabulary << word;
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<qsizetype> pick(0, vocabulary.size() - 1);
    std::uniform_int_distribution<int> length(6, 9);
    std::uniform_int_distribution<int> chance(0, 19);
    QStringList texts;
    for (int i = 0; i < captionCount; ++i) {
        QStringList words;
        for (int n = length(random); n > 0; --n)
            words << (chance(random) == 0 ? vocabulary[pick(random)] + QStringLiteral("qx") : vocabulary[pick(random)]);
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

int typosAmong(const SpellChecker& checker, const QStringList& texts)
{
    int typos = 0;
    for (const QString& text : texts)
        typos += checker.hasMisspelling(text) ? 1 : 0;
    return typos;
}

// Every caption checked once by a checker that has answered nothing yet:
// the first "Next typo" count of a whole document.
void checkEveryCaptionFirstTime(benchmark::State& state)
{
    const std::optional<SpellChecker::Dictionary> dictionary = english(state);
    if (!dictionary)
        return;
    QTemporaryDir dir;
    const QStringList texts = captionTexts(*dictionary);
    std::unique_ptr<SpellChecker> checker;
    for (auto _ : state) {
        state.PauseTiming();
        checker.reset();  // letting go of a dictionary takes a while too
        checker = std::make_unique<SpellChecker>(dictionary, dir.filePath(QStringLiteral("learned.txt")));
        state.ResumeTiming();
        benchmark::DoNotOptimize(typosAmong(*checker, texts));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(checkEveryCaptionFirstTime)->Unit(benchmark::kMillisecond);

// The same once the checker knows the document's words: every later count.
void checkEveryCaptionAgain(benchmark::State& state)
{
    const std::optional<SpellChecker::Dictionary> dictionary = english(state);
    if (!dictionary)
        return;
    QTemporaryDir dir;
    const SpellChecker checker(dictionary, dir.filePath(QStringLiteral("learned.txt")));
    const QStringList texts = captionTexts(*dictionary);
    typosAmong(checker, texts);
    for (auto _ : state)
        benchmark::DoNotOptimize(typosAmong(checker, texts));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(checkEveryCaptionAgain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
