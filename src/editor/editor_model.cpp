#include "editor/editor_model.h"

#include "captions/style_store.h"
#include "editor/editor_undo_step.h"
#include "editor/line_layout.h"
#include "editor/video_export_run.h"
#include "media/video_player.h"
#include "platform/published.h"

#include <QFileInfo>
#include <QUndoStack>

EditorModel::EditorModel(Ports ports, StyleStore& styles, QObject* parent)
    : QObject(parent)
    , ports_(std::move(ports))
    , styles_(styles)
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

void EditorModel::setVideo(const QString& source, const QString& played)
{
    assignPublished(*this, videoURL_, std::optional(played), &EditorModel::videoURLChanged);
    assignPublished(*this, sourceURL_, std::optional(source), &EditorModel::sourceURLChanged);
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

void EditorModel::setPlayhead(const double time)
{
    assignPublished(*this, playhead_, time, &EditorModel::playheadChanged);
}

void EditorModel::setPlaying(const bool playing)
{
    assignPublished(*this, playing_, playing, &EditorModel::playingChanged);
}

void EditorModel::setPlayingCaption(const bool playingCaption)
{
    assignPublished(*this, playingCaption_, playingCaption, &EditorModel::playingCaptionChanged);
}

void EditorModel::setStarting(const bool starting)
{
    assignPublished(*this, starting_, starting, &EditorModel::startingChanged);
}

void EditorModel::setThumbs(QHash<QString, QImage> thumbs)
{
    // Comparing pictures pixel by pixel costs more than a needless repaint.
    if (thumbs.isEmpty() && thumbs_.isEmpty())
        return;
    thumbs_ = std::move(thumbs);
    emit thumbsChanged();
}

void EditorModel::setCaptions(Captions captions)
{
    if (!(captions == captions_)) {
        captions_ = std::move(captions);
        emit captionsChanged();
    }
    // Also for an equal document: the hold of the style may have changed.
    relayout();
}

void EditorModel::setSelection(const std::optional<int> selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    emit selectionChanged();
    // The picked words belong to the caption that was selected.
    setPickedWords({});
}

double EditorModel::hold() const
{
    return styles_.style().clearAfter;
}

void EditorModel::relayout()
{
    linesHold_ = hold();
    assignPublished(*this, lines_, captions_.captionLines(linesHold_), &EditorModel::linesChanged);
}

void EditorModel::captionsReplaced(const std::optional<WordChange>& change)
{
    emit captionsChanged();
    if (!change || hold() != linesHold_) {
        relayout();
        return;
    }
    assignPublished(*this, lines_, relaidLines(captions_, lines_, *change, linesHold_), &EditorModel::linesChanged);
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
            apply(QStringLiteral("Time Words"), tapped.work);
        return;
    }
    if (player_)
        player_->setCancelled(true);
    player_.reset();
    setPlaying(false);
    setPlayingCaption(false);
    setStarting(false);
}

void EditorModel::cancelModes()
{
    if (tapAlong_) {
        setTapAlong(std::nullopt);
        stop();
    }
    setSplitting(std::nullopt);
}

void EditorModel::resetThumbs()
{
    if (thumbWorker_)
        thumbWorker_->request_stop();
    thumbWorker_.reset();
    thumbQueue_.clear();
    thumbAsked_.clear();
    setThumbs({});
}
