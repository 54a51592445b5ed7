/*
 * Turns the transcript into text for a file or the clipboard. save() picks a path through the
 * dialogs and writes what exportText() returns. exportText() has two routes: with no stored
 * signers it formats the recorder's cues, otherwise it formats one captions document merged from
 * the tracks of the signers. The unsaved mark is cleared only once the text on disk can stand for
 * the whole transcript.
 */
#include "transcribe/app_model.h"

#include "captions/sidecar_files.h"
#include "captions/style_store.h"
#include "platform/atomic_file.h"

#include <QFileInfo>

namespace {

const QString untitled = QStringLiteral("Transcript");
constexpr double untitledWidth = 1920;
constexpr double untitledHeight = 1080;

}  // namespace

void AppModel::save(const SaveFormat format)
{
    // hasTranscript() covers only the current run, so stored signers are checked separately.
    if (!hasTranscript() && signers_.empty())
        return;
    const QString extension = rawValue(format);
    // Only the last extension is replaced: "talk.final.mp4" saved as srt suggests
    // "talk.final.srt".
    const QString suggested =
        (video_ ? QFileInfo(video_->url).completeBaseName() : untitled) + QStringLiteral(".") + extension;
    const std::optional<QString> folder =
        video_ ? std::optional(QFileInfo(video_->url).absolutePath()) : std::nullopt;
    const std::optional<QString> path = CaptionFile::confirmedSaveURL(
        ports_.dialogs->chooseSaveFile(suggested, folder, extension),
        [this](const CaptionFile::ReplaceQuestion& question) { return ports_.dialogs->askReplace(question); });
    if (!path)
        return;
    // The result holds a message on failure. The transcript then stays marked as unsaved.
    if (const std::optional<QString> failure = writeFileAtomically(*path, exportText(format).toUtf8())) {
        setStatus(QStringLiteral("Couldn't save: ") + *failure);
        return;
    }
    // A run under way can still add text, so saving in the middle of it leaves the mark on.
    if (!isActive(run_))
        setUnsaved(false);
    setStatus(QStringLiteral("Saved ") + QFileInfo(*path).fileName() + QStringLiteral("."));
}

void AppModel::captionsSaved(const std::optional<QString>& source)
{
    // Captions saved for another video leave the mark alone. With no video open, an empty source
    // matches.
    const std::optional<QString> opened = video_ ? std::optional(video_->url) : std::nullopt;
    if (source == opened)
        setUnsaved(false);
}

QString AppModel::exportText(const SaveFormat format) const
{
    const QString title = video_ ? QFileInfo(video_->url).fileName() : untitled;
    const double width = video_ ? video_->size.width() : untitledWidth;
    const double height = video_ ? video_->size.height() : untitledHeight;

    if (signers_.empty()) {
        // Before a run has ended, the cues reach to the latest frame, or to the playhead if there
        // has been no frame.
        const std::optional<double> end = endedAt_ ? endedAt_ : std::optional(clock_.value().value_or(playhead_));
        const std::vector<TranscriptRecorder::Cue> cues = transcriptCues(end);
        switch (format) {
        case SaveFormat::txt:
            return TranscriptRecorder::plainText(cues);
        case SaveFormat::srt:
            return TranscriptRecorder::srtText(cues);
        case SaveFormat::ass:
            return TranscriptRecorder::assText(cues, title, width, height);
        }
    }

    const CaptionStyle style = StyleStore::load(defaults_);
    Captions document = captionsDocument();
    // The document is repaired before it is arranged by the lines-at-once setting. Every step gets
    // the same clearAfter, so they agree on when a line leaves the screen.
    document.repairUntil(video_ ? std::optional(video_->duration) : std::nullopt, style.clearAfter);
    document = document.atOnce(Captions::linesAtOnceSetting(), style.clearAfter);
    switch (format) {
    case SaveFormat::txt:
        return document.plainText(style.clearAfter);
    case SaveFormat::srt:
        return document.srtText(false, style.clearAfter);
    case SaveFormat::ass:
        return document.assText(style, title, std::nullopt, style.clearAfter, width, height);
    }
    return {};
}

void AppModel::copyTranscript()
{
    QString text;
    if (!signers_.empty()) {
        text = exportText(SaveFormat::txt);
    } else {
        // Without stored signers the copy has one sentence per line, including the one still in
        // progress, and no cues are built.
        QStringList parts;
        for (const TranscriptLine& line : lines_)
            parts << line.text;
        if (!inProgress_.isEmpty())
            parts << inProgress_;
        text = parts.join(u'\n');
    }
    ports_.system->copyText(text);
    setStatus(QStringLiteral("Transcript copied."));
}
