/*
 * Carries out the user's caption commands: starting, adding, retyping and deleting captions. A new
 * caption begins as no more than a time held in the editor model; the document stays untouched
 * until addCaption gets text for that time. Changes to the document go through its apply, which
 * lays the lines out again and makes no undo step when nothing differs.
 */
#include "editor/editor_edits.h"

#include "editor/editor_model.h"

#include "platform/white_space.h"

#include <algorithm>

namespace {

bool hasWords(const QString& text)
{
    return !splitWords(text).isEmpty();
}

QString trimmed(const QString& text)
{
    return trimmedWhitespace(text).toString();
}

}  // namespace

void EditorEdits::newCaption()
{
    if (editor_.selection() && qsizetype(*editor_.selection()) + 1 < qsizetype(editor_.document().lines().size())) {
        editor_.select(*editor_.selection() + 1, true);
        return;
    }
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    // With a selection this is the last line, since an earlier one has already moved on to its
    // successor.
    const double time = selected ? selected->end : !lines.empty() ? lines.back().end : editor_.playback().playhead();
    if (!(time < editor_.duration() - Captions::shortestCaption))
        return;
    editor_.setSelection(std::nullopt);
    editor_.setNewAt(time);
    editor_.playback().seek(time);
}

void EditorEdits::newAtPlayhead()
{
    editor_.setSelection(std::nullopt);
    editor_.setNewAt(editor_.playback().playhead());
}

void EditorEdits::addCaption(const QString& text)
{
    if (!editor_.newAt())
        return;
    const double time = *editor_.newAt();
    // Cleared before the text is checked, so blank text drops the pending caption.
    editor_.setNewAt(std::nullopt);
    if (!hasWords(text))
        return;
    const double hold = editor_.document().hold();
    editor_.document().apply(QStringLiteral("Add Caption"),
                             [&](Captions& document) { document.insertText(trimmed(text), time, hold); });
    editor_.selectAt(time);
}

void EditorEdits::commitText(const int index, const QString& text)
{
    if (index < 0 || std::size_t(index) >= editor_.document().lines().size())
        return;
    const Segment caption = editor_.document().lines()[std::size_t(index)].seg;
    if (hasWords(text))
        editor_.document().apply(QStringLiteral("Edit Text"),
                                 [&](Captions& document) { document.replaceText(caption, trimmed(text)); });
    else
        deleteCaptions(QStringLiteral("Delete Caption"), caption);
}

void EditorEdits::deleteCaptions(const QString& action, const Segment& caption)
{
    editor_.document().apply(action, [&](Captions& document) {
        std::vector<Word>& words = document.words;
        // Leaving the words as they are makes apply find no difference.
        if (caption.id < 0 || std::size_t(caption.id) >= words.size())
            return;
        const auto first = words.begin() + caption.id;
        // The id is the index of the caption's first word. With id 5, three words of text and 7
        // words in the document, min(3, 2) erases only words 5 and 6.
        const auto count = std::min<qsizetype>(splitWords(caption.text).size(), words.end() - first);
        words.erase(first, first + count);
    });
}

void EditorEdits::deleteSelected()
{
    const std::optional<Captions::Line> selected = editor_.selectedLine();
    if (!selected)
        return;
    // Read before the deletion, because apply clamps the selection. Deleting index 2 of three
    // lines leaves two, so min(2, 1) selects the new last line.
    const int index = *editor_.selection();
    deleteCaptions(QStringLiteral("Delete Caption"), selected->seg);
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    editor_.setSelection(lines.empty() ? std::nullopt : std::optional<int>(std::min(index, int(lines.size()) - 1)));
}
