// What the export does for every new caption picture of a Full HD video: a
// two-line caption drawn in each background, and in roll-up movement.

#include "captions/caption_style.h"
#include "captions/captions.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Holds no line break of its own, so a second line can only come from wrapping inside render.
const QString twoLines = QStringLiteral(
    "The quick brown fox jumps over the lazy dog and keeps running far away from home");

void RenderTwoLines(benchmark::State& state)
{
    CaptionStyle style;
    // The argument is cast to the enum unchecked, so the DenseRange at the registration, 0 to 3
    // with both ends included, has to stay within the enum's values.
    style.background = CaptionStyle::Background(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(style.render(twoLines, 1920, 1080));
    // Reports show only the number as the argument; the label adds the background's own name.
    state.SetLabel(rawText(CaptionStyle::backgrounds, style.background).toStdString());
}

void RenderTwoLinesInBar(benchmark::State& state)
{
    CaptionStyle style;
    style.placement = CaptionStyle::Placement::bar;
    for (auto _ : state)
        benchmark::DoNotOptimize(style.render(twoLines, 1920, 1080));
}

void RenderRollingWithColors(benchmark::State& state)
{
    CaptionStyle style;
    style.roll = true;
    const QString text = QStringLiteral("Earlier words stay on screen\n") + twoLines;
    // Fixed for the whole run, so each iteration draws the same moment; previous repeats the
    // text's first line.
    RollState roll{.pending = 2, .previous = QStringLiteral("Earlier words stay on screen"), .since = 0.1};
    // Sized with splitWords to give one entry per word of the text; all start empty and only the
    // first gets a colour.
    roll.colors = std::vector<std::optional<QString>>(std::size_t(splitWords(text).size()));
    (*roll.colors)[0] = QStringLiteral("FFD60A");
    for (auto _ : state)
        benchmark::DoNotOptimize(style.render(text, 1920, 1080, std::nullopt, roll));
}

BENCHMARK(RenderTwoLines)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderTwoLinesInBar)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderRollingWithColors)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
