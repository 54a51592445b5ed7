// How long the sign engine's frame record takes to make from a decoded
// 1920 × 1080 picture: the crop to the signer box and the scaling down to at
// most 1280 pixels wide, on the run worker's thread, 15 times a second.

#include "transcribe/engine_frame_encoder.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QImage fullHdPicture()
{
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, QColor(30, 60, 90));
    gradient.setColorAt(1, QColor(220, 180, 140));
    painter.fillRect(picture.rect(), gradient);
    painter.fillRect(700, 200, 500, 800, QColor(200, 120, 90));
    return picture;
}

void encode(benchmark::State& state, std::optional<QRectF> box)
{
    const QImage picture = fullHdPicture();
    EngineFrameEncoder encoder;
    double time = 0;
    for (auto _ : state) {
        std::optional<QByteArray> record = encoder.encode(picture, box, time += 1.0 / 15);
        benchmark::DoNotOptimize(record);
    }
}

// A wide signer box: cropped, then scaled from 1500 to 1280 pixels wide.
void BM_EncodeSignerBox(benchmark::State& state) { encode(state, QRectF(210.5, 40.2, 1500, 1000)); }
// No box: the whole frame scaled to 1280 × 720.
void BM_EncodeWholeFrame(benchmark::State& state) { encode(state, std::nullopt); }
// A box narrow enough to be copied row by row.
void BM_EncodeNarrowBox(benchmark::State& state) { encode(state, QRectF(600, 100, 720, 900)); }

}  // namespace

BENCHMARK(BM_EncodeSignerBox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeWholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeNarrowBox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
