/*
 * Adds, retypes and deletes captions. A new caption is first just a time in newAt_, set by
 * newCaption or newAtPlayhead; addCaption consumes that time and inserts the typed text there.
 * Text without words never becomes a caption: addCaption drops it and commitText deletes the
 * caption being edited. addCaption and deleteSelected pick the selection anew after their edit,
 * since line indexes may have shifted.
 */
#include "editor/editor_model.h"

#include "platform/white_space.h"

#include <algorithm>

namespace {

// A caption in the editor lasts at least this long.
constexpr double shortestCaption = 0.3;

bool hasWords(const QString& text)
{
    return !splitWords(text).isEmpty();
}

QString trimmed(const QString& text)
{
    return trimmedWhitespace(text).toString();
}

}  // namespace

void EditorModel::newCaption()
{
    // With a caption after the selected one, this moves on to it instead of adding.
    if (selection_ && qsizetype(*selection_) + 1 < qsizetype(document_.lines().size())) {
        select(*selection_ + 1, true);
        return;
    }
    const std::optional<Captions::Line> selected = selectedLine();
    const double time = selected ? selected->end : !document_.lines().empty() ? document_.lines().back().end : playback_.playhead();
    // In a 10 second video a start of 9.5 is accepted and 9.8 refused, since 0.2 seconds is under
    // shortestCaption.
    if (!(time < duration_ - shortestCaption))
        return;
    setSelection(std::nullopt);
    setNewAt(time);
    playback_.seek(time);
}

void EditorModel::newAtPlayhead()
{
    setSelection(std::nullopt);
    setNewAt(playback_.playhead());
}

void EditorModel::addCaption(const QString& text)
{
    if (!newAt_)
        return;
    const double time = *newAt_;
    // Cleared before the text is checked, so blank text also ends the pending caption.
    setNewAt(std::nullopt);
    if (!hasWords(text))
        return;
    const double hold = document_.hold();
    document_.apply(QStringLiteral("Add Caption"),
          [&](Captions& document) { document.insertText(trimmed(text), time, hold); });
    selectAt(time);
}

void EditorModel::commitText(const int index, const QString& text)
{
    if (index < 0 || std::size_t(index) >= document_.lines().size())
        return;
    const Segment caption = document_.lines()[std::size_t(index)].seg;
    if (hasWords(text))
        document_.apply(QStringLiteral("Edit Text"), [&](Captions& document) { document.replaceText(caption, trimmed(text)); });
    else
        deleteCaptions(QStringLiteral("Delete Caption"), caption);
}

void EditorModel::deleteCaptions(const QString& action, const Segment& caption)
{
    document_.apply(action, [&](Captions& document) {
        std::vector<Word>& words = document.words;
        if (caption.id < 0 || std::size_t(caption.id) >= words.size())
            return;
        const auto first = words.begin() + caption.id;
        // The count is capped at the words left in the document, so the erase can't run past the
        // end.
        const auto count = std::min<qsizetype>(splitWords(caption.text).size(), words.end() - first);
        words.erase(first, first + count);
    });
}

void EditorModel::deleteSelected()
{
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected)
        return;
    const int index = *selection_;
    deleteCaptions(QStringLiteral("Delete Caption"), selected->seg);
    // Deleting index 4 of five lines leaves four, so min(4, 3) selects the new last line;
    // elsewhere the index lands on the following caption.
    setSelection(document_.lines().empty() ? std::nullopt : std::optional<int>(std::min(index, int(document_.lines().size()) - 1)));
}
