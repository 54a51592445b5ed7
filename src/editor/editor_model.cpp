/*
 * Holds the state the editor's parts share and connects those parts. Most setters pass their field
 * and its signal to assignPublished; setSelection does the work itself because the picked words
 * have to be cleared in between. Tap-along can end in two ways, through stop, which commits the
 * tapped words, or through cancelModes, which drops them.
 */
#include "editor/editor_model.h"

#include "captions/style_store.h"
#include "platform/published.h"

#include <QFileInfo>

#include <algorithm>

// Members are built in the order the class declares them, whatever the order here. ports_ comes
// first, so the others have to read ports_ and not the emptied parameter. ports_.tasks is
// dereferenced and therefore must be set. The exporting port moves on into videoExport_ and is no
// longer to be used from ports_. Each part receives the model while it is still being built, so a
// part's constructor can't use parts declared after it.
EditorModel::EditorModel(Ports ports, StyleStore& styles, const EditorPlaybackTiming timing, QObject* parent)
    : QObject(parent)
    , ports_(std::move(ports))
    , styles_(styles)
    , document_(*this, ports_.dialogs.get(), styles)
    , opening_(*this, ports_.dialogs.get(), ports_.media, *ports_.tasks)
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

void EditorModel::setSelection(const std::optional<int> selection)
{
    // Selecting the same caption again returns here, which keeps its picked words.
    if (selection == selection_)
        return;
    selection_ = selection;
    // The picked words belong to the caption that was selected; observers of
    // the selection see them already cleared.
    setPickedWords({});
    emit selectionChanged();
}

QString EditorModel::title() const
{
    // A caption file shows its full name, "talk.srt", while a video loses only its last extension:
    // "talk.en.mp4" gives "talk.en".
    if (document_.fileURL())
        return QFileInfo(*document_.fileURL()).fileName();
    if (sourceURL_)
        return QFileInfo(*sourceURL_).completeBaseName();
    return QStringLiteral("Captions");
}

std::optional<Captions::Line> EditorModel::selectedLine() const
{
    // setSelection doesn't check the index, so one left over from a longer document can still be
    // here and gives none. The line is returned as a copy, which callers can keep while they
    // change the document.
    if (!selection_ || *selection_ < 0 || std::size_t(*selection_) >= document_.lines().size())
        return std::nullopt;
    return document_.lines()[std::size_t(*selection_)];
}

QString EditorModel::displayText(const Captions::Line& line) const
{
    // Relies on line.number being the line's index, as the selection is. Without a selection the
    // comparison is false for every line.
    if (selection_ == line.number && typingText_)
        return *typingText_;
    return line.text;
}

bool EditorModel::confirmReplace()
{
    // Nothing would be lost when the changes are saved or there are no captions, so no question is
    // asked.
    if (!document_.dirty() || document_.lines().empty())
        return true;
    return ports_.dialogs->confirm(QStringLiteral("Replace the captions in the editor?"),
                                   QStringLiteral("The captions there now have changes that aren't saved."),
                                   QStringLiteral("Replace"));
}

void EditorModel::stop()
{
    if (tapAlong_) {
        // Copied because the next line clears the original, and its work is still needed for the
        // commit.
        const TapAlong tapped = *tapAlong_;
        setTapAlong(std::nullopt);
        // With tap-along cleared, this inner call goes straight to stopping playback. Were it not
        // cleared first, the call would repeat without end.
        stop();
        // While next is still 0, nothing is committed and no step is made.
        if (tapped.next > 0)
            document_.commitTaps(tapped.work);
        return;
    }
    playback_.stopPlaying();
}

void EditorModel::cancelModes()
{
    if (tapAlong_) {
        // Has to come before stop(), which would otherwise find tap-along active and commit its
        // work. Outside tap-along, playback is left running.
        setTapAlong(std::nullopt);
        stop();
    }
    setSplitting(std::nullopt);
}

void EditorModel::setVideo(const std::optional<QString>& played, const std::optional<QString>& source)
{
    // The played file is published first, so a handler of videoURLChanged can still see the
    // previous source file.
    assignPublished(*this, videoURL_, played, &EditorModel::videoURLChanged);
    assignPublished(*this, sourceURL_, source, &EditorModel::sourceURLChanged);
}

// Until this is first called the size is 1920 by 1080, so readers have a usable shape before a
// video is open.
void EditorModel::setVideoSize(const QSizeF size)
{
    assignPublished(*this, videoSize_, size, &EditorModel::videoSizeChanged);
}

// Starts out as 30 in the same way, so a frame's length can be worked out without a video.
void EditorModel::setFrameRate(const double rate)
{
    assignPublished(*this, frameRate_, rate, &EditorModel::frameRateChanged);
}

void EditorModel::setSigning(std::vector<CaptionFile::SigningSpan> signing)
{
    assignPublished(*this, signing_, std::move(signing), &EditorModel::signingChanged);
}

void EditorModel::setLoading(std::optional<QString> text)
{
    assignPublished(*this, loading_, std::move(text), &EditorModel::loadingChanged);
}
