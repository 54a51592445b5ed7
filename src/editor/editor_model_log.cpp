/*
 * Appends entries to the editor's log and words the notice about removed captions.
 */
#include "editor/editor_model.h"

#include "editor/edit_entry.h"

void EditorModel::log(const QString& text)
{
    editorLog_.append(text);
}

void EditorModel::logEdit(const QString& text, const std::optional<int> selection,
                          const std::vector<Captions::Line>& oldLines, const std::vector<Captions::Line>& newLines)
{
    log(editEntry(text, selection, oldLines, newLines));
}

// Zero gives an empty string, so callers can pass the result on without testing the count. The
// wording follows the number: 1 ends in "without it", 3 in "without them".
QString EditorModel::removedNeverShownMessage(const int count)
{
    if (count == 0)
        return {};
    const bool one = count == 1;
    return QStringLiteral("Removed ") + QString::number(count)
           + (one ? QStringLiteral(" caption") : QStringLiteral(" captions"))
           + QStringLiteral(" that never showed (no time on screen). Save to keep the file without ")
           + (one ? QStringLiteral("it") : QStringLiteral("them")) + u'.';
}
