// What the editor screen costs the main thread on a 3,000-caption document
// with a real two-hour 1080p video: one key typed into the caption box (the
// typing published to the model, the list row showing it, the repaint with
// the caption overlay) and one click that selects another row of the caption
// list (the draft committed and loaded, the time fields, the details row with
// its spelling count, the list's selection and repaint, and the seek with its
// quick and exact still pictures painted). Typing is also measured on long
// word-timed transcripts of 300, 3,000 and 30,000 captions.
// On the timeline: a wheel notch that pans the window and a Ctrl+wheel notch
// that zooms it, at a 30-second and a 180-second window, and a step of a
// caption block's drag (the block moved and the playhead seeking with it).
// All go through real events on the offscreen window. Row clicks and drag
// steps also count the processor time the other threads spend on them
// ("background_ms": reading the still pictures), on a video of one minute
// and of two hours, which should cost the same.

#include "screen_bench_main.h"
#include "editor_screen_support.h"
#include "ffmpeg_program.h"
#include "process_seconds.h"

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
// Caption starts fall between the video's key frames, as they do in real
// videos, so that a seek decodes up to its picture.
constexpr double captionSpacing = 2.0;
constexpr double firstCaption = 0.37;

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
        const double start = firstCaption + captionSpacing * c;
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

// A transcript as recognition makes it: `captions` sentences of 3 to 8
// words signed without a break, a word every 0.36 s, none with an end of
// its own, so that only their grouping tells the captions apart.
Captions wordTimedTranscript(const int captions)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(3, 8);
    Captions transcript;
    transcript.offset = 0;
    double t = firstCaption;
    for (int c = 0; c < captions; ++c) {
        const int words = length(random);
        for (int i = 0; i < words; ++i, t += 0.36) {
            Word word{.w = QString(2 + (c + i) % 6, QChar(u'a' + (c + i) % 26)), .t = t};
            if (i == words - 1)
                word.w += u'.';
            transcript.words.push_back(word);
        }
    }
    return transcript;
}

// Lets the still pictures of the last seek come and be painted: the quick
// one, then the exact frame a quarter of a second after it.
void waitForPictures() { idleFor(700); }

// The editor in Advanced mode on a document and a real 1080p video of
// `minutes`, shown and active, with the caption at the video's middle
// selected.
struct Screen : ShownEditor {
    int middleRow = 0;

    explicit Screen(Captions captions, const int minutes = 120)
    {
        defaults.setValue(QStringLiteral("editorAdvanced"), true);
        const QString video = longClip(minutes);
        model.setVideo(video, video);
        model.setDuration(60.0 * minutes);
        model.document().setCaptions(std::move(captions));
        const double middle = std::min(30.0 * minutes, model.document().lines().back().start);
        while (middleRow + 1 < int(model.document().lines().size())
               && model.document().lines()[std::size_t(middleRow) + 1].start <= middle)
            ++middleRow;
        model.select(middleRow, true);
        show();
        // The first still picture and the timeline's thumbnails come before
        // anything is measured: the thumbnails of the first window are made
        // one after the other, and would otherwise be counted as the
        // background work of the first clicks.
        waitForThumbnails();
        waitForPictures();
    }

    void waitForThumbnails()
    {
        for (int round = 0; round < 600 && model.thumbnails().waitingCount() > 0; ++round)
            idleFor(100);
    }
};

// The processor time of the main thread and of all the others from the
// measurement's start.
struct Processor {
    double main = threadSeconds();
    double all = processSeconds();

    double mainSince() const { return threadSeconds() - main; }
    double othersSince() const { return processSeconds() - all - mainSince(); }
};

void type(benchmark::State& state, Captions captions)
{
    Screen screen(std::move(captions));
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

void typeOneCharacter(benchmark::State& state) { type(state, longDocument()); }
BENCHMARK(typeOneCharacter)->Unit(benchmark::kMillisecond);

void typeInTranscript(benchmark::State& state) { type(state, wordTimedTranscript(int(state.range(0)))); }
BENCHMARK(typeInTranscript)->ArgName("captions")->Arg(300)->Arg(3'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

// Each click waits for the still pictures of its seek; the time is the main
// thread's, the other threads' work a counter.
void selectAnotherRow(benchmark::State& state)
{
    Screen screen(longDocument(), int(state.range(0)));
    CaptionList* list = screen.view->captionList();
    QWidget* rows = list->view()->viewport();
    const int first = screen.middleRow;
    int row = first;
    double others = 0;
    // A first click moves the timeline's window to the clicked caption; that
    // window's pictures are made once and belong to no later click.
    for (const int warm : {first + 1, first}) {
        QTest::mouseClick(rows, Qt::LeftButton, {}, list->rowRect(warm).center());
        waitForPictures();
    }
    screen.waitForThumbnails();
    for (auto _ : state) {
        row = row == first ? first + 1 : first;
        const Processor processor;
        QTest::mouseClick(rows, Qt::LeftButton, {}, list->rowRect(row).center());
        settleScreen();
        waitForPictures();
        state.SetIterationTime(processor.mainSince());
        others += processor.othersSince();
    }
    if (screen.model.selection() != row)
        state.SkipWithError("the click selected no row");
    state.counters["background_ms"] = benchmark::Counter(others * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(selectAnotherRow)->ArgName("minutes")->Arg(1)->Arg(120)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

// The timeline's lanes of the shown editor, with the window at `span`
// seconds around the selected caption.
TimelineLanes& lanesAt(Screen& screen, const double span)
{
    screen.model.timeline().setSpan(span);
    screen.model.timeline().setViewStart(screen.model.selectedLine()->start - span / 2);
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
    Screen screen(longDocument());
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
    Screen screen(longDocument());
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

// Steps come as a mouse sends them, a sixtieth of a second apart; each seeks,
// and the pictures that come meanwhile are painted.
void blockDragStep(benchmark::State& state)
{
    Screen screen(longDocument(), int(state.range(0)));
    TimelineLanes& lanes = lanesAt(screen, 30);
    const QPointF from = lanes.blockRect(*screen.model.selectedLine()).center();
    mouse(lanes, QEvent::MouseButtonPress, from);
    mouse(lanes, QEvent::MouseMove, from + QPointF(10, 0));
    waitForPictures();
    int step = 0;
    double others = 0;
    for (auto _ : state) {
        const Processor processor;
        mouse(lanes, QEvent::MouseMove, from + QPointF(step++ % 2 ? 10 : 16, 0));
        idleFor(16);
        state.SetIterationTime(processor.mainSince());
        others += processor.othersSince();
    }
    mouse(lanes, QEvent::MouseButtonRelease, from + QPointF(10, 0));
    state.counters["background_ms"] = benchmark::Counter(others * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(blockDragStep)->ArgName("minutes")->Arg(1)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runScreenBenchmarksAtHome(argc, argv); }
