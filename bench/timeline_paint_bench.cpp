// One paint of the editor timeline's lanes, 1920 px wide, over a two-hour
// video with 3,000 captions of 20,000 words and every thumbnail made: at a
// 30-second window (the selected caption showing its word marks) and at the
// whole video.

#include "screen_bench_main.h"
#include "editor_bench_support.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/standard_editor_ports.h"
#include "platform/user_defaults.h"
#include "ui/editor/timeline/timeline_lanes.h"
#include "ui/kit/reaction_pump.h"
#include "ui/painted_video.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int captionCount = 3'000;
constexpr int wordCount = 20'000;
constexpr double videoLength = 7'200;
constexpr int laneWidth = 1920;

// Runs the work at once, on the calling thread: the thumbnails arrive
// before the benchmark paints.
struct ImmediateTasks final : ModelTasks {
    void offMain(std::function<Continuation()> work) override { work()(); }
    void after(std::chrono::milliseconds, std::function<void()> task) override { task(); }
};

// 3,000 captions, one every 2.4 s, of 6 or 7 words: 20,000 words.
Captions longDocument()
{
    Captions captions;
    captions.offset = 0;
    const double every = videoLength / captionCount;
    for (int c = 0; c < captionCount; ++c) {
        const int words = c < wordCount - 6 * captionCount ? 7 : 6;
        for (int i = 0; i < words; ++i)
            captions.words.push_back(Word{.w = QStringLiteral("word%1").arg(i), .t = every * c + 0.25 * i});
        captions.words.back().e = every * c + 2.0;
    }
    return captions;
}

struct Timeline {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    StyleStore styles{defaults};
    EditorModel model{standardEditorPorts({.dialogs = std::make_unique<NoEditorDialogs>(),
                                           .video = std::make_shared<PaintedVideo>(),
                                           .tasks = std::make_unique<ImmediateTasks>()}),
                      styles};
    TimelineLanes lanes{model, styles};
    QImage target{laneWidth, TimelineLanes::height, QImage::Format_ARGB32_Premultiplied};

    Timeline(const double viewStart, const double span)
    {
        UserDefaults::standard().setValue(QStringLiteral("linesAtOnce"), false);
        model.setVideo(QStringLiteral("/videos/Talk.mov"), QStringLiteral("/videos/Talk.mov"));
        model.document().setCaptions(longDocument());
        model.setDuration(videoLength);
        model.select(captionCount / 2, false);
        model.timeline().setSpan(span);
        model.timeline().setViewStart(viewStart);
        lanes.resize(laneWidth, TimelineLanes::height);
        paint();  // asks for the thumbnails, which arrive at once
        ReactionPump::shared().flush();
    }

    void paint()
    {
        QPainter painter(&target);
        lanes.render(&painter);
    }
};

void paintLanes(benchmark::State& state, const double viewStart, const double span)
{
    Timeline timeline(viewStart, span);
    if (timeline.model.thumbnails().thumbCount() == 0)
        state.SkipWithError("no thumbnails were made");
    for (auto _ : state)
        timeline.paint();
}

void paintThirtySeconds(benchmark::State& state)
{
    // The selected caption (number 1,500 at 3,600 s) in the middle.
    paintLanes(state, videoLength / 2 - 15, 30);
}
BENCHMARK(paintThirtySeconds)->Unit(benchmark::kMillisecond);

void paintWholeVideo(benchmark::State& state)
{
    paintLanes(state, 0, videoLength);
}
BENCHMARK(paintWholeVideo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
