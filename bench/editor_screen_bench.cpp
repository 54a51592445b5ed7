// What the editor screen costs the main thread on a 3,000-caption document:
// one key typed into the caption box (the typing published to the model, the
// list row showing it, the repaint) and one click that selects another row
// of the caption list (the draft committed and loaded, the time fields, the
// details row with its spelling count, the list's selection and repaint).
// Both go through real events on the offscreen window.

#include "screen_bench_main.h"
#include "editor_screen_support.h"

#include "ui/editor/caption_box.h"
#include "ui/editor/caption_list.h"
#include "ui/editor/caption_text_edit.h"

#include <QApplication>
#include <QListView>
#include <QTest>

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
        model.setCaptions(longDocument());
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

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
