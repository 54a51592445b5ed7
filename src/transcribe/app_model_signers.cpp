/*
 * Lets several signers in one video be transcribed one after another. nextSigner() packs the
 * current run into a SignerRun, adds it to signers_ and clears the model for the next run.
 * captionsDocument() merges the stored runs with the current one, which counts as the last signer.
 */
#include "transcribe/app_model.h"

#include "captions/signer_track.h"
#include "captions/style_store.h"

#include <algorithm>

namespace {

int words(const QString& text)
{
    // Runs of spaces count as one gap, so "a  b" is two words and empty text is none.
    return int(text.split(u' ', Qt::SkipEmptyParts).size());
}

}  // namespace

int AppModel::wordCount() const
{
    int count = words(inProgress_);
    for (const TranscriptLine& line : lines_)
        count += words(line.text);
    return count;
}

Captions AppModel::captionsDocument() const
{
    const Captions current = Captions::fromSnapshots(recorder_.currentSnapshots(), lagSeconds_);
    if (signers_.empty())
        return current;
    std::vector<Captions::SignerTrack> tracks;
    for (const SignerRun& signer : signers_)
        tracks.push_back({signer.name, signer.color, Captions::fromSnapshots(signer.snapshots, signer.lag), signer.end});
    // The current run gets the name and colour that nextSigner() would store, so its captions look
    // the same before and after it is stored.
    if (hasTranscript())
        tracks.push_back({nextSignerName(), nextSignerColor(), current, transcriptEnd()});
    return Captions::fromTracks(tracks, StyleStore::load(defaults_).clearAfter);
}

double AppModel::transcriptEnd() const
{
    if (!signers_.empty()) {
        // With stored signers the end is the video's duration or the latest signer's end,
        // whichever is greater: 60 for a 60-second video with signers ending at 42 and 55.
        double end = video_ ? video_->duration : 0;
        for (const SignerRun& signer : signers_)
            end = std::max(end, signer.end);
        return end;
    }
    return endedAt_.value_or(clock_.value().value_or(playhead_));
}

void AppModel::nextSigner()
{
    if (!hasTranscript() || isActive(run_) || !video_)
        return;
    SignerRun signer;
    signer.name = nextSignerName();
    signer.color = nextSignerColor();
    signer.snapshots = recorder_.currentSnapshots();
    signer.lag = lagSeconds_;
    // endedAt_ comes first because transcriptEnd() gives at least the duration once signers are
    // stored. A second signer stopped at 25 must be stored with 25, not 60.
    signer.end = endedAt_.value_or(transcriptEnd());
    signer.spans = signingSpans_;
    signer.words = wordCount();
    std::vector<SignerRun> signers = signers_;
    signers.push_back(std::move(signer));
    setSigners(std::move(signers));

    // Everything the signer needs has to be copied before this line.
    clearTranscript();
    setUnsaved(true);
    setSignerName(QString());
    setRun(RunState::idle);
    // Back to the whole picture, so the last signer's box isn't used for the next.
    setArea(QRectF(0, 0, 1, 1));
    setPlayhead(trimStart_);
    showFrame(0, trimStart_);
    setStatus(QStringLiteral("Drag a box around the next signer, then click Start."));
}

void AppModel::removeSigner(const QUuid& id)
{
    if (isActive(run_))
        return;
    const auto found =
        std::find_if(signers_.begin(), signers_.end(), [&](const SignerRun& signer) { return signer.id == id; });
    if (found == signers_.end())
        return;
    if (!ports_.dialogs->confirm(
            QStringLiteral("Remove ") + found->name + QStringLiteral("?"),
            QStringLiteral("Their transcript will be thrown away. To get it back, transcribe them again."),
            QStringLiteral("Remove")))
        return;
    std::vector<SignerRun> signers = signers_;
    // The iterator found above points into signers_, not into this copy, so the signer is looked
    // up by id again.
    std::erase_if(signers, [&](const SignerRun& signer) { return signer.id == id; });
    setSigners(std::move(signers));
}
