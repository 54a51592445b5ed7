/*
 * Turns the engine's reports into timed lines and spans of signing. receiveText() records the text
 * and rebuilds the lines with estimated times, and signingChanged() collects the spans. After the
 * run, retimeLines() replaces the estimates with the starts of the recorder's cues. Times are
 * seconds in the video, taken from clock_.
 */
#include "transcribe/app_model.h"

#include "platform/white_space.h"
#include "transcribe/sentences.h"

#include <algorithm>

namespace {

// Signing shows in the frames the engine got a little before it reports it.
constexpr double signingLead = 0.3;

// The cues of the saved transcript, which also re-time the lines.
constexpr int cueChars = 84;
constexpr double cueMinDuration = 1.2;
constexpr double cueTail = 3.0;

}  // namespace

void AppModel::receiveText(const QString& all, const QString& settled)
{
    if (!isActive(run_))
        return;
    const double t = clock_.value().value_or(playhead_);
    recorder_.record(all, t);

    // Only the length of the settled text is used, so it must be the beginning of the whole.
    // "Hello. How are" with "Hello." settled leaves "How are".
    const QString rest = settled.size() < all.size()
                             ? trimmedSpacesAndTabs(QStringView(all).sliced(settled.size())).toString()
                             : QString();
    // Notes when a sentence first shows up; later growth of the same sentence doesn't move it.
    if (!rest.isEmpty() && inProgress_.isEmpty() && !sentenceStart_)
        sentenceStart_ = t;

    const QStringList sentences = splitSentences(settled);
    std::vector<TranscriptLine> lines = lines_;
    if (qsizetype(lines.size()) < sentences.size()) {
        // Sentences settled together share one time. A start of 10.0 with a lag of 1.5 gives 8.5,
        // and a start of 1.0 gives 0.
        const double time = std::max(0.0, sentenceStart_.value_or(t) - lagSeconds_);
        for (qsizetype i = qsizetype(lines.size()); i < sentences.size(); ++i)
            lines.push_back(TranscriptLine{int(i), time, sentences[i]});
        sentenceStart_ = rest.isEmpty() ? std::nullopt : std::optional(t);
    }
    // Settled text can still change, so earlier lines take the new wording but keep their times.
    // If there are fewer sentences than before, the extra lines are dropped.
    for (std::size_t i = 0; i < lines.size() && qsizetype(i) < sentences.size(); ++i)
        lines[i].text = sentences[qsizetype(i)];
    lines.resize(std::min(lines.size(), std::size_t(sentences.size())));
    setLines(std::move(lines));
    setInProgress(rest);
    if (hasTranscript())
        setUnsaved(true);
}

void AppModel::signingChanged(const bool signing)
{
    assign(signing_, signing, &AppModel::signingStateChanged);
    const std::optional<double> clock = clock_.value();
    if ((run_ != RunState::running && run_ != RunState::finishing) || !clock)
        return;
    // Signing reported on at 5.0 and off at 8.0 becomes the span 4.7 to 7.7. A start within the
    // first 0.3 seconds becomes 0.
    const double e = std::max(0.0, *clock - signingLead);
    if (signing) {
        if (!signingSince_)
            signingSince_ = e;
    } else if (signingSince_) {
        if (e > *signingSince_)
            signingSpans_.push_back({*signingSince_, e});
        signingSince_.reset();
    }
}

void AppModel::retimeLines()
{
    const std::vector<TranscriptRecorder::Cue> cues = transcriptCues(endedAt_);
    std::vector<TranscriptLine> lines = lines_;
    std::size_t cursor = 0;
    for (TranscriptLine& line : lines) {
        if (cursor >= cues.size())
            break;
        // A long sentence may be split over cues, and a cue may hold more than the line, so either
        // may begin the other. The search goes only forward, so two lines saying "Yes." get
        // different cues. A line without a match keeps its time.
        const auto match = std::find_if(cues.begin() + qsizetype(cursor), cues.end(), [&](const auto& cue) {
            return line.text.startsWith(cue.text) || cue.text.startsWith(line.text);
        });
        if (match == cues.end())
            continue;
        line.time = match->start;
        cursor = std::size_t(match - cues.begin()) + 1;
    }
    setLines(std::move(lines));
}

std::vector<TranscriptRecorder::Cue> AppModel::transcriptCues(const std::optional<double> end) const
{
    // Exports and retimeLines() share these settings, so the lines show the times of the saved
    // cues.
    return recorder_.cues(cueChars, end, lagSeconds_, cueMinDuration, cueTail);
}

SigningSpans AppModel::allSigningSpans() const
{
    SigningSpans spans;
    for (const SignerRun& signer : signers_)
        spans.insert(spans.end(), signer.spans.begin(), signer.spans.end());
    spans.insert(spans.end(), signingSpans_.begin(), signingSpans_.end());
    // Spans are ordered by start but not merged, so those of different signers may overlap. Equal
    // starts keep the order of the signers.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const SigningSpan& a, const SigningSpan& b) { return a.lower < b.lower; });
    return spans;
}
