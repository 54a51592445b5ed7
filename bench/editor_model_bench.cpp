// What one caption edit costs the editor on a two-hour document: the edit
// through the model (the new document, the line layout and the log entry),
// its undo and its redo; and the memory a long session's undo steps hold.

#include "editor_bench_support.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/standard_editor_ports.h"

#include <QJsonDocument>
#include <QUndoStack>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int captionCount = 3'000;
constexpr int wordCount = 20'000;
constexpr double videoSeconds = 2 * 3600;
constexpr int sessionEdits = 500;

// Two signers taking turns, 3,000 captions of 6 or 7 words, 20,000 in all,
// spread over two hours, each ending at an explicit time.
Captions longDocument()
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> letters(2, 8);
    Captions captions;
    captions.offset = 0;
    const double slot = videoSeconds / captionCount;
    int speaker = 0;
    for (int c = 0; c < captionCount; ++c) {
        const int words = wordCount * (c + 1) / captionCount - wordCount * c / captionCount;
        const double start = c * slot;
        for (int i = 0; i < words; ++i) {
            Word word{.w = QString(letters(random), QChar(u'a' + (c + i) % 26)), .t = start + i * 0.25};
            if (i == 0 && c % 7 == 0) {
                speaker = 1 - speaker;
                word.a = LineInfo{.color = speaker ? QStringLiteral("FFCC00") : QStringLiteral("66CCFF"),
                                  .speaker = speaker ? QStringLiteral("Ana") : QStringLiteral("Ben")};
            }
            captions.words.push_back(word);
        }
        captions.words.back().e = start + slot - 0.2;
    }
    return captions;
}

// A model with the long document open and an undo stack.
struct Session {
    QUndoStack stack;
    EditorModel model;
    std::mt19937 random{9};
    int edits = 0;

    explicit Session(StyleStore& styles)
        : model(standardEditorPorts({.dialogs = std::make_unique<NoEditorDialogs>()}), styles)
    {
        model.document().setCaptions(longDocument());
        model.setDuration(videoSeconds);
        model.document().setUndoStack(&stack);
    }

    // Changes the first word of a caption picked at random.
    void editOneWord()
    {
        const int index = std::uniform_int_distribution<int>(0, int(model.document().lines().size()) - 1)(random);
        QStringList words = model.document().lines()[std::size_t(index)].text.split(u' ');
        words.front() = QStringLiteral("edit%1").arg(++edits);
        model.edits().commitText(index, words.join(u' '));
    }
};

void BM_EditText(benchmark::State& state)
{
    Session session(StyleStore::shared());
    for (auto _ : state)
        session.editOneWord();
}

void BM_UndoEditText(benchmark::State& state)
{
    Session session(StyleStore::shared());
    for (auto _ : state) {
        state.PauseTiming();
        session.editOneWord();
        state.ResumeTiming();
        session.stack.undo();
    }
}

void BM_RedoEditText(benchmark::State& state)
{
    Session session(StyleStore::shared());
    for (auto _ : state) {
        state.PauseTiming();
        session.editOneWord();
        session.stack.undo();
        state.ResumeTiming();
        session.stack.redo();
    }
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

QByteArray json(const Captions& captions)
{
    return QJsonDocument(*captions.toJson()).toJson(QJsonDocument::Compact);
}

// The heap the stack's steps hold after a session of single-word edits:
// what clearing the stack gives back. Every step is first undone and redone
// once, to show that each one still can be.
void BM_UndoStackMemory(benchmark::State& state)
{
    double held = 0;
    for (auto _ : state) {
        Session session(StyleStore::shared());
        const QByteArray start = json(session.model.document().captions());
        for (int i = 0; i < sessionEdits; ++i)
            session.editOneWord();
        const QByteArray end = json(session.model.document().captions());
        while (session.stack.canUndo())
            session.stack.undo();
        const bool undone = json(session.model.document().captions()) == start;
        while (session.stack.canRedo())
            session.stack.redo();
        if (!undone || json(session.model.document().captions()) != end || session.stack.count() != sessionEdits)
            state.SkipWithError("the session's steps did not undo and redo");
        const std::size_t withSteps = heapInUse();
        session.stack.clear();
        held = double(withSteps) - double(heapInUse());
    }
    state.counters["undoStackMB"] = held / (1024 * 1024);
}

BENCHMARK(BM_EditText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoEditText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoEditText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStackMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksAtHome(argc, argv);
}
