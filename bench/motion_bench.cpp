// How long a frame of the screens' motion takes to draw on the main thread:
// a card growing in over a window of the usual size, and the pulsing
// hourglass of the waiting card.

#include "screen_bench_main.h"
#include "ui/kit/crossfade.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QGridLayout>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// A window whose content is a grid of cards with text, under a veil that a
// card comes in on.
struct CardWindow {
    CardWindow()
    {
        auto* content = new QWidget;
        auto* grid = new QGridLayout(content);
        for (int i = 0; i < 24; ++i) {
            auto* card = new GlassCard(content, 16);
            (new QVBoxLayout(card))->addWidget(textLabel(QStringLiteral("Card %1 with some words").arg(i),
                                                         QFont(), Theme::primaryText, card));
            grid->addWidget(card, i / 4, i % 4);
        }
        veil = new QWidget(content);
        veil->setAutoFillBackground(true);
        card = new GlassCard(veil, 22);
        card->setTint(Theme::popover);
        card->setFixedSize(440, 360);
        (new QVBoxLayout(veil))->addWidget(card, 0, Qt::AlignCenter);
        veil->hide();
        window.setCentralWidget(content);
        window.resize(1180, 800);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        veil->setGeometry(content->rect());
    }

    QMainWindow window;
    QWidget* veil;
    GlassCard* card;
};

void CrossfadeFrame(benchmark::State& state)
{
    CardWindow screen;
    Crossfade::begin(screen.window.centralWidget(), std::chrono::seconds(600), screen.card, true);
    screen.veil->show();
    screen.veil->raise();
    QTest::qWait(50);  // the picture of the change is taken on the first frame
    Crossfade* fade = Crossfade::over(&screen.window);
    if (!fade) {
        state.SkipWithError("no fade");
        return;
    }
    for (auto _ : state)
        fade->repaint();
}

void PulsingSymbolFrame(benchmark::State& state)
{
    SymbolIcon hourglass(QStringLiteral("hourglass"), 30, Theme::orange);
    hourglass.setPulsing(true);
    hourglass.show();
    if (!QTest::qWaitForWindowExposed(&hourglass) || !hourglass.pulsing()) {
        state.SkipWithError("the symbol never pulsed");
        return;
    }
    for (auto _ : state)
        hourglass.repaint();
}

BENCHMARK(CrossfadeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PulsingSymbolFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
