// What opening a long caption file with its video costs the editor: reading
// 10,000 SubRip cues, probing a one-hour video (and deciding whether it needs
// a playable copy), building and repairing the document and laying out its
// lines, all on the calling thread.

#include "editor_bench_support.h"
#include "ffmpeg_program.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/standard_editor_ports.h"
#include "platform/time_texts.h"
#include "transcribe/standard_model_ports.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int cueCount = 10'000;
constexpr double videoSeconds = 3600;

// The slow steps at once, on the calling thread, so that the whole open is
// timed; the still pictures a seek asks for later are not part of opening.
struct InlineTasks final : ModelTasks {
    void offMain(std::function<Continuation()> work) override { work()(); }
    void after(std::chrono::milliseconds, std::function<void()>) override {}
};

// One cue every 0.36 s over the hour, each 0.3 s long, of four to eight words.
QByteArray longSrt()
{
    QString text;
    const double slot = videoSeconds / cueCount;
    for (int i = 0; i < cueCount; ++i) {
        QStringList words;
        for (int w = 0; w < 4 + i % 5; ++w)
            words << QStringLiteral("word%1").arg((i * 7 + w) % 997);
        text += QString::number(i + 1) + u'\n' + srtTimeText(i * slot) + QStringLiteral(" --> ") + srtTimeText(i * slot + 0.3)
                + u'\n' + words.join(u' ') + QStringLiteral("\n\n");
    }
    return text.toUtf8();
}

void BM_OpenLongCaptionFile(benchmark::State& state)
{
    // An hour of small pictures at 25 a second, a key picture every 10 s.
    const QString clip = benchClip(QStringLiteral("kelvo-editor-open-hour.mp4"),
                                   {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"),
                                    QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("testsrc2=size=96x64:rate=25"), QStringLiteral("-t"),
                                    QString::number(videoSeconds), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                    QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-g"),
                                    QStringLiteral("250"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    QTemporaryDir folder;
    const QString video = folder.filePath(QStringLiteral("talk.mp4"));
    const QString captions = folder.filePath(QStringLiteral("talk.srt"));
    QFile file(captions);
    if (!QFile::link(clip, video) || !file.open(QIODevice::WriteOnly) || file.write(longSrt()) < 0) {
        state.SkipWithError("the files could not be made");
        return;
    }
    file.close();

    EditorModel model(standardEditorPorts({.dialogs = std::make_unique<NoEditorDialogs>(),
                                           .media = std::make_shared<FFmpegVideoMedia>(),
                                           .tasks = std::make_unique<InlineTasks>()}),
                      StyleStore::shared());
    for (auto _ : state) {
        model.opening().open({captions}, true);
        if (model.document().lines().size() != std::size_t(cueCount) || model.loading()) {
            state.SkipWithError(model.message().toStdString().c_str());
            return;
        }
    }
}

BENCHMARK(BM_OpenLongCaptionFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksAtHome(argc, argv);
}
