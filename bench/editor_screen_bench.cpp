// What the editor screen costs the main thread on a 3,000-caption document:
// one key typed into the caption box (the typing published to the model, the
// list row showing it, the repaint) and one click that selects another row
// of the caption list (the draft committed and loaded, the time fields, the
// details row with its spelling count, the list's selection and repaint).
// On the timeline: a wheel notch that pans the window and a Ctrl+wheel notch
// that zooms it, at a 30-second and a 180-second window, and a step of a
// caption block's drag (the block moved and the playhead seeking with it).
// All go through real events on the offscreen window.

#include "screen_bench_main.h"
#include "editor_screen_support.h"

#include "ui/editor/caption_box/caption_box.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/timeline/editor_timeline.h"
#include "ui/editor/timeline/timeline_lanes.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int captionCount = 3'000;

// 3,000 captions of 5 to 9 everyday words, one every two seconds, with now
// and then a misspelt word and a change of signer.
Captions longDocument()
{
    static const char* const vocabulary[] = {
        "the", "workshop", "today", "we", "build", "a", "bird", "house", "first", "wood", "is", "measured",
        "and", "cut", "to", "size", "careful", "with", "saw", "sand", "every", "edge", "smooth", "then",
        "glue", "sides", "together", "let", "it", "dry", "overnight", "paint", "any", "colour", "you", "like",
        "hammer", "nails", "roof", "door", "small", "round", "hole", "for", "birds", "come", "in", "spring"};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(std::size(vocabulary)) - 1);
    std::uniform_int_distribution<int> length(5, 9);
    Captions captions;
    captions.offset = 0;
    for (int c = 0; c < captionCount; ++c) {
        const double start = 2.0 * c;
        const int words = length(random);
        for (int i = 0; i < words; ++i) {
            QString text = QString::fromLatin1(vocabulary[pick(random)]);
            if (c % 40 == 0 && i == 1)
                text = QStringLiteral("wrod");
            Word word{.w = text, .t = start + 0.2 * i};
            if (i == 0 && c % 9 == 0)
                word.a = LineInfo{.speaker = c % 18 ? QStringLiteral("Ana") : QStringLiteral("Ben")};
            captions.words.push_back(word);
        }
        captions.words.back().e = start + 1.8;
    }
    return captions;
}

// The editor on the long document in Advanced mode, shown and active.
struct Screen : ShownEditor {
    Screen()
    {
        defaults.setValue(QStringLiteral("editorAdvanced"), true);
        model.setVideo(QStringLiteral("/videos/Talk.mov"), QStringLiteral("/videos/Talk.mov"));
        model.document().setCaptions(longDocument());
        model.setDuration(2.0 * captionCount + 10);
        model.select(1500, true);
        show();
    }
};

void typeOneCharacter(benchmark::State& state)
{
    Screen screen;
    CaptionTextEdit* box = screen.view->captionBox()->textBox();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    box->moveCursor(QTextCursor::End);
    settleScreen();
    bool adding = true;
    for (auto _ : state) {
        // A letter, then taking it back, so that the caption keeps its size.
        QTest::keyClick(box, adding ? Qt::Key_S : Qt::Key_Backspace);
        settleScreen();
        adding = !adding;
    }
}
BENCHMARK(typeOneCharacter)->Unit(benchmark::kMillisecond);

void selectAnotherRow(benchmark::State& state)
{
    Screen screen;
    CaptionList* list = screen.view->captionList();
    QWidget* rows = list->view()->viewport();
    int row = 1500;
    for (auto _ : state) {
        row = row == 1500 ? 1501 : 1500;
        QTest::mouseClick(rows, Qt::LeftButton, {}, list->rowRect(row).center());
        settleScreen();
    }
    if (screen.model.selection() != row)
        state.SkipWithError("the click selected no row");
}
BENCHMARK(selectAnotherRow)->Unit(benchmark::kMillisecond);

// The timeline's lanes of the shown editor, with the window at `span`
// seconds around the selected caption.
TimelineLanes& lanesAt(Screen& screen, const double span)
{
    screen.model.timeline().setSpan(span);
    screen.model.timeline().setViewStart(3000 - span / 2);
    settleScreen();
    return *screen.view->findChild<TimelineLanes*>();
}

void wheel(QWidget& target, const int notches, const Qt::KeyboardModifiers modifiers)
{
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
    settleScreen();
}

void wheelNotch(benchmark::State& state)
{
    Screen screen;
    TimelineLanes& lanes = lanesAt(screen, double(state.range(0)));
    int direction = 1;
    for (auto _ : state) {
        wheel(lanes, direction, Qt::NoModifier);
        direction = -direction;
    }
}
BENCHMARK(wheelNotch)->Arg(30)->Arg(180)->Unit(benchmark::kMillisecond);

void zoomNotch(benchmark::State& state)
{
    Screen screen;
    TimelineLanes& lanes = lanesAt(screen, double(state.range(0)));
    int direction = 1;
    for (auto _ : state) {
        wheel(lanes, direction, Qt::ControlModifier);
        direction = -direction;
    }
}
BENCHMARK(zoomNotch)->Arg(30)->Arg(180)->Unit(benchmark::kMillisecond);

void mouse(QWidget& target, const QEvent::Type type, const QPointF at)
{
    QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
    settleScreen();
}

void blockDragStep(benchmark::State& state)
{
    Screen screen;
    TimelineLanes& lanes = lanesAt(screen, 30);
    const QPointF from = lanes.blockRect(*screen.model.selectedLine()).center();
    mouse(lanes, QEvent::MouseButtonPress, from);
    mouse(lanes, QEvent::MouseMove, from + QPointF(10, 0));
    int step = 0;
    for (auto _ : state)
        mouse(lanes, QEvent::MouseMove, from + QPointF(step++ % 2 ? 10 : 16, 0));
    mouse(lanes, QEvent::MouseButtonRelease, from + QPointF(10, 0));
}
BENCHMARK(blockDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
