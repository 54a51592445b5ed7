#include "editor/editor_document.h"

#include "captions/style_store.h"
#include "editor/document_settings.h"
#include "editor/edit_entry.h"
#include "editor/editor_model.h"
#include "editor/editor_undo_step.h"
#include "editor/line_layout.h"
#include "editor/merged_changes.h"
#include "platform/published.h"

#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>

namespace {

// The video shows nothing before its start: a caption that begins earlier (a
// transcription moved earlier by its lag) is shown and edited as beginning at
// 0, as the saved files have it.
std::vector<Captions::Line> fromVideoStart(std::vector<Captions::Line> lines)
{
    for (Captions::Line& line : lines) {
        line.start = std::max(line.start, 0.0);
        line.end = std::max(line.end, line.start);
    }
    return lines;
}

}  // namespace

EditorDocument::EditorDocument(EditorModel& editor, EditorDialogs* const dialogs, const StyleStore& styles)
    : editor_(editor)
    , dialogs_(dialogs)
    , styles_(styles)
{
}

EditorDocument::~EditorDocument() = default;

void EditorDocument::setCaptions(Captions captions)
{
    const bool changed = !(captions == captions_);
    if (changed)
        captions_ = std::move(captions);
    // Also for an equal document: the hold of the style may have changed.
    relayout();
    // Observers of the document read the lines laid out from it.
    if (changed)
        emit captionsChanged();
}

void EditorDocument::setDirty(const bool dirty) { assignPublished(*this, dirty_, dirty, &EditorDocument::dirtyChanged); }

double EditorDocument::hold() const
{
    return styles_.style().clearAfter;
}

void EditorDocument::relayout()
{
    linesHold_ = hold();
    assignPublished(*this, lines_, fromVideoStart(captions_.captionLines(linesHold_)), &EditorDocument::linesChanged);
}

void EditorDocument::captionsReplaced(const std::optional<WordChange>& change)
{
    if (!change || hold() != linesHold_)
        relayout();
    else
        assignPublished(*this, lines_, fromVideoStart(relaidLines(captions_, lines_, *change, linesHold_)),
                        &EditorDocument::linesChanged);
    // Observers of the document read the lines laid out from it.
    emit captionsChanged();
}

void EditorDocument::bindFile(const std::optional<QString>& path, const std::optional<CaptionFile::Format> format)
{
    if (path == fileURL_ && format == fileFormat_)
        return;
    fileURL_ = path;
    fileFormat_ = format;
    emit fileChanged();
}

void EditorDocument::bindOpened(const std::optional<OpenedFile>& opened,
                                const std::optional<CaptionFile::Format> format, std::optional<QString> assHeader)
{
    bindFile(opened ? std::optional(opened->path) : std::nullopt, format);
    assHeader_ = std::move(assHeader);
    opened_ = opened;
    fileStamp_ = opened ? opened->stamp : std::nullopt;
    if (opened)
        records_.insert(QFileInfo(opened->path).absoluteFilePath(), opened->record);
}

void EditorDocument::clearUndoHistory()
{
    if (undoStack_)
        undoStack_->clear();
}

void EditorDocument::commitTaps(Captions work)
{
    // Taps change word times only; the captions may have been moved on the
    // video meanwhile.
    DocumentSettings::of(captions_).applyTo(work);
    apply(QStringLiteral("Time Words"), std::move(work));
}

Captions EditorDocument::afterTapAlong(Captions edited)
{
    const Captions base = captions_;
    Captions work = editor_.tapAlong()->work;
    editor_.stop();
    // Tap-along works on a copy of the document it started on, which the
    // edit was made on too. Its taps change word times only: the captions
    // may have been moved on the video meanwhile.
    DocumentSettings::of(base).applyTo(work);
    return mergedChanges(base, work, edited).value_or(std::move(edited));
}


void EditorDocument::log(const QString& text)
{
    editorLog_.append(text);
}

void EditorDocument::logEdit(const QString& text, const std::optional<int> selection,
                          const std::vector<Captions::Line>& oldLines, const std::vector<Captions::Line>& newLines)
{
    log(editEntry(text, selection, oldLines, newLines));
}

QString EditorDocument::removedNeverShownMessage(const int count)
{
    if (count == 0)
        return {};
    const bool one = count == 1;
    return QStringLiteral("Removed ") + QString::number(count)
           + (one ? QStringLiteral(" caption") : QStringLiteral(" captions"))
           + QStringLiteral(" that never showed (no time on screen). Save to keep the file without ")
           + (one ? QStringLiteral("it") : QStringLiteral("them")) + u'.';
}
