// How long the transcription screen's views take to answer a user's input
// on the main thread: the event, the reactions it causes and the repaint.

#include "screen_bench_main.h"
#include "ui/transcribe/timeline.h"
#include "ui/transcribe/transcript_lines.h"
#include "ui/transcribe/video_stage.h"

#include "ui/transcribe_screen.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void answer(QWidget& view)
{
    TranscribeScreen::flush();
    view.repaint();
}

// A step of a drag that moves the box over a 1280 × 720 preview: the box,
// the dim, the handles and the zoom inset's crop follow.
void VideoStageBoxDragStep(benchmark::State& state)
{
    TranscribeScreen screen;
    screen.open();
    VideoStage stage(*screen.model);
    stage.resize(900, 560);
    stage.show();
    screen.model->setArea(QRectF(0.3, 0.2, 0.3, 0.5));
    answer(stage);
    const QPoint centre = stage.rect().center();
    QTest::mousePress(&stage, Qt::LeftButton, {}, centre);
    int offset = 0;
    for (auto _ : state) {
        offset = offset == 40 ? -40 : offset + 4;
        QTest::mouseMove(&stage, centre + QPoint(offset, offset / 2));
        answer(stage);
    }
    QTest::mouseRelease(&stage, Qt::LeftButton, {}, centre);
}

// A scrub step on the part chooser's track: the seek and the repaint.
void TimelineScrubStep(benchmark::State& state)
{
    TranscribeScreen screen;
    screen.open({1280, 720}, 3600);
    Timeline timeline(*screen.model);
    timeline.resize(900, 70);
    timeline.show();
    answer(timeline);
    QWidget* track = timeline.track();
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(10, 10));
    int x = 10;
    for (auto _ : state) {
        x = x >= track->width() - 10 ? 10 : x + 7;
        QTest::mouseMove(track, QPoint(x, 10));
        answer(timeline);
    }
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(x, 10));
}

// The text in progress grows on a transcript of many sentences.
void TranscriptLinesNewText(benchmark::State& state)
{
    TranscribeScreen screen;
    screen.open({1280, 720}, 3600);
    QString settled;
    for (int i = 0; i < state.range(0); ++i)
        settled += QStringLiteral("Sentence %1 of a long talk. ").arg(i);
    settled = settled.trimmed();
    screen.model->setRun(RunState::running);
    screen.model->receiveText(settled, settled);
    TranscriptLines lines(*screen.model, 17);
    lines.resize(348, 500);
    lines.show();
    answer(lines);
    int words = 0;
    for (auto _ : state) {
        words = words == 20 ? 0 : words + 1;
        screen.model->receiveText(settled + QStringLiteral(" and").repeated(words), settled);
        answer(lines);
    }
}

BENCHMARK(VideoStageBoxDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(TimelineScrubStep)->Unit(benchmark::kMillisecond);
BENCHMARK(TranscriptLinesNewText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
