#include "editor/editor_model.h"

#include "captions/style_store.h"
#include "editor/editor_undo_step.h"
#include "editor/line_layout.h"
#include "platform/published.h"

#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>

EditorModel::EditorModel(Ports ports, StyleStore& styles, const EditorPlaybackTiming timing, QObject* parent)
    : QObject(parent)
    , ports_(std::move(ports))
    , styles_(styles)
    , thumbnails_(*this, ports_.video, *ports_.tasks)
    , videoExport_(*this, ports_.dialogs.get(), std::move(ports_.exporting), styles)
    , find_(*this, ports_.spelling)
    , playback_(*this, {ports_.media, ports_.video, *ports_.tasks, ports_.clock}, timing)
{
}

EditorModel::~EditorModel() = default;

void EditorModel::setTypingText(std::optional<QString> text)
{
    assignPublished(*this, typingText_, std::move(text), &EditorModel::typingTextChanged);
}

void EditorModel::setSplitAt(const int index) { assignPublished(*this, splitAt_, index, &EditorModel::splitAtChanged); }

void EditorModel::setSplitting(const std::optional<int> caption)
{
    assignPublished(*this, splitting_, caption, &EditorModel::splittingChanged);
}

void EditorModel::setMessage(const QString& message)
{
    assignPublished(*this, message_, message, &EditorModel::messageChanged);
}

void EditorModel::setDirty(const bool dirty) { assignPublished(*this, dirty_, dirty, &EditorModel::dirtyChanged); }

void EditorModel::setDuration(const double duration)
{
    assignPublished(*this, duration_, duration, &EditorModel::durationChanged);
}

void EditorModel::setPickedWords(std::set<int> words)
{
    assignPublished(*this, pickedWords_, std::move(words), &EditorModel::pickedWordsChanged);
}

void EditorModel::setNewAt(const std::optional<double> time)
{
    assignPublished(*this, newAt_, time, &EditorModel::newAtChanged);
}

void EditorModel::setSplitTime(const std::optional<double> time)
{
    assignPublished(*this, splitTime_, time, &EditorModel::splitTimeChanged);
}

void EditorModel::setTapAlong(std::optional<TapAlong> tapAlong)
{
    assignPublished(*this, tapAlong_, std::move(tapAlong), &EditorModel::tapAlongChanged);
}

void EditorModel::setVideoURL(std::optional<QString> url)
{
    assignPublished(*this, videoURL_, std::move(url), &EditorModel::videoURLChanged);
}

void EditorModel::setCaptions(Captions captions)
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

void EditorModel::setSelection(const std::optional<int> selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    // The picked words belong to the caption that was selected; observers of
    // the selection see them already cleared.
    setPickedWords({});
    emit selectionChanged();
}

double EditorModel::hold() const
{
    return styles_.style().clearAfter;
}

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

void EditorModel::relayout()
{
    linesHold_ = hold();
    assignPublished(*this, lines_, fromVideoStart(captions_.captionLines(linesHold_)), &EditorModel::linesChanged);
}

void EditorModel::captionsReplaced(const std::optional<WordChange>& change)
{
    if (!change || hold() != linesHold_)
        relayout();
    else
        assignPublished(*this, lines_, fromVideoStart(relaidLines(captions_, lines_, *change, linesHold_)),
                        &EditorModel::linesChanged);
    // Observers of the document read the lines laid out from it.
    emit captionsChanged();
}

QString EditorModel::title() const
{
    if (fileURL_)
        return QFileInfo(*fileURL_).fileName();
    if (sourceURL_)
        return QFileInfo(*sourceURL_).completeBaseName();
    return QStringLiteral("Captions");
}

std::optional<Captions::Line> EditorModel::selectedLine() const
{
    if (!selection_ || *selection_ < 0 || std::size_t(*selection_) >= lines_.size())
        return std::nullopt;
    return lines_[std::size_t(*selection_)];
}

QString EditorModel::displayText(const Captions::Line& line) const
{
    if (selection_ == line.number && typingText_)
        return *typingText_;
    return line.text;
}

bool EditorModel::confirmReplace()
{
    if (!dirty_ || lines_.empty())
        return true;
    return ports_.dialogs->confirm(QStringLiteral("Replace the captions in the editor?"),
                                   QStringLiteral("The captions there now have changes that aren't saved."),
                                   QStringLiteral("Replace"));
}

void EditorModel::stop()
{
    if (tapAlong_) {
        const TapAlong tapped = *tapAlong_;
        setTapAlong(std::nullopt);
        stop();
        if (tapped.next > 0)
            commitTaps(tapped.work);
        return;
    }
    playback_.stopPlaying();
}

void EditorModel::cancelModes()
{
    if (tapAlong_) {
        setTapAlong(std::nullopt);
        stop();
    }
    setSplitting(std::nullopt);
}
