// How long the editor's panels take to answer a user's input on the main
// thread: the event, the reactions it causes and the repaint.

#include "screen_bench_main.h"
#include "captions/style_store.h"
#include "platform/user_defaults.h"
#include "ui/editor/panels/look_panel.h"
#include "ui/editor/panels/split_panel.h"
#include "ui/editor/panels/split_word_button.h"
#include "ui/kit/reaction_pump.h"

#include "ui/fake_panel_editor.h"

#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void answer(QWidget& panel)
{
    ReactionPump::shared().flush();
    QApplication::processEvents();
    panel.repaint();
}

// A step of the size slider re-draws the eight look tiles.
void LookPanelSizeStep(benchmark::State& state)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    StyleStore store(defaults);
    FakePanelEditor editor;
    LookPanel panel(store, editor);
    panel.show();
    answer(panel);
    QSlider* size = panel.sizeSlider();
    bool up = true;
    for (auto _ : state) {
        QTest::keyClick(size, up ? Qt::Key_Right : Qt::Key_Left);
        answer(panel);
        up = !up;
    }
}

// A click on a word of a long caption lays all its word buttons out again.
void SplitPanelWordClick(benchmark::State& state)
{
    FakePanelEditor editor;
    QStringList words;
    for (int index = 0; index < state.range(0); ++index)
        words.append(QStringLiteral("word%1").arg(index));
    editor.showCaptions({words.join(u' ')});
    editor.splittingCaption = 0;
    SplitPanel panel(editor);
    panel.setFixedWidth(900);
    panel.show();
    answer(panel);
    int target = 1;
    for (auto _ : state) {
        const QList<SplitWordButton*> buttons = panel.findChildren<SplitWordButton*>();
        QTest::mouseClick(buttons[target], Qt::LeftButton);
        answer(panel);
        target = target == 1 ? 2 : 1;
    }
}

BENCHMARK(LookPanelSizeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitPanelWordClick)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
