#include "captions/caption_spans.h"
#include "captions/imported_cue.h"
#include "captions/signer_track.h"
#include "captions/transcript_snapshot.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A shorter text that keeps less than half of more than six revised words
// starts a new utterance: the recogniser has closed the old one.
constexpr std::size_t restartMinOldWords = 7;

constexpr double minTrackGap = 1.0;        // seconds between caption starts of different signers
constexpr double minMovedCaption = 0.5;    // a caption moved for that still lasts this long
constexpr double lastWordLead = 0.05;      // words of a placed caption start before its end
constexpr double minCueLength = 0.02;      // shorter imported cues are dropped
constexpr double minImportedCaption = 0.1;
constexpr double sameStartGap = 0.05;      // between imported cues that start together

QStringList textsOf(std::vector<Word>::const_iterator begin, std::vector<Word>::const_iterator end)
{
    QStringList texts;
    for (auto word = begin; word != end; ++word)
        texts.append(word->w);
    return texts;
}

// A signer's caption on its way into the joined document.
struct PlacedCaption {
    double start = 0;
    double end = 0;
    std::vector<Word> words;
    int index = 0;
};

std::vector<PlacedCaption> placedCaptions(const Captions::SignerTrack& track, double baseOffset, double hold)
{
    Captions own = track.captions;
    own.repairUntil(track.end, hold);
    const double shift = baseOffset - own.offset;
    std::vector<PlacedCaption> placed;
    for (const CaptionSpan span : captionSpans(own)) {
        PlacedCaption caption;
        caption.words.assign(own.words.begin() + span.first, own.words.begin() + span.end);
        for (Word& word : caption.words) {
            word.t += shift;
            word.e.reset();
        }
        LineInfo info = caption.words.front().a.value_or(LineInfo());
        info.color = track.color;
        info.speaker = track.name;
        caption.words.front().a = info;
        caption.start = caption.words.front().t;
        caption.end = spanEnd(own, span, hold) + shift;
        placed.push_back(std::move(caption));
    }
    return placed;
}

// Whether splitWords finds a word: only spaces, line feeds and tabs, each a
// character of its own, make none.
bool hasWords(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != u' ' && c != u'\n' && c != u'\t'; });
}

// At least the number of words of the cues' texts: each text has at most
// one more word than it has spaces, line feeds and tabs.
std::size_t wordCountBound(const std::vector<Captions::ImportedCue>& cues)
{
    std::size_t bound = 0;
    for (const Captions::ImportedCue& cue : cues) {
        bound += 1;
        for (const QChar c : cue.text)
            bound += c == u' ' || c == u'\n' || c == u'\t';
    }
    return bound;
}

}  // namespace

void Captions::applySnapshot(SnapshotMerge& merge, const QString& text, double time)
{
    const QStringList fresh = splitWords(text);
    std::vector<Word>& current = merge.current;
    std::size_t prefix = 0;
    while (prefix < current.size() && prefix < std::size_t(fresh.size()) && current[prefix].w == fresh[qsizetype(prefix)])
        ++prefix;

    const std::vector<Word> oldRest(current.begin() + qsizetype(prefix), current.end());
    const QStringList newRest = fresh.mid(qsizetype(prefix));
    const std::vector<AlignedWords> pairs = alignWords(textsOf(oldRest.begin(), oldRest.end()), newRest);

    if (oldRest.size() >= restartMinOldWords && std::size_t(fresh.size()) < current.size()
        && 2 * pairs.size() < std::min(std::size_t(newRest.size()), oldRest.size())) {
        merge.finished.insert(merge.finished.end(), current.begin(), current.end());
        current.clear();
        for (const QString& word : fresh)
            current.push_back(timedWord(word, time));
        return;
    }

    // Revised words take the time of the old words they stand for; words past
    // the old ones are new at this snapshot's time.
    std::vector<Word> result(current.begin(), current.begin() + qsizetype(prefix));
    std::size_t oldIndex = 0;
    std::size_t pair = 0;
    for (qsizetype r = 0; r < newRest.size(); ++r) {
        double t = time;
        if (pair < pairs.size() && pairs[pair].newIndex == r) {
            t = oldRest[std::size_t(pairs[pair].oldIndex)].t;
            oldIndex = std::size_t(pairs[pair].oldIndex) + 1;
            ++pair;
        } else if (oldIndex >= oldRest.size()) {
            t = time;
        } else if (pair >= pairs.size() || oldIndex < std::size_t(pairs[pair].oldIndex)) {
            t = oldRest[oldIndex].t;
            ++oldIndex;
        } else {
            t = oldRest[oldIndex].t;
        }
        result.push_back(timedWord(newRest[r], t));
    }
    makeTimesNonDecreasing(result, 0, result.size());
    current = std::move(result);
}

Captions Captions::fromSnapshots(const std::vector<TranscriptSnapshot>& snapshots, double lag)
{
    SnapshotMerge merge;
    for (const TranscriptSnapshot& snapshot : snapshots)
        applySnapshot(merge, snapshot.text, snapshot.time);
    Captions captions;
    captions.words = std::move(merge.finished);
    captions.words.insert(captions.words.end(), merge.current.begin(), merge.current.end());
    captions.offset = lag;
    return captions;
}

Captions Captions::fromTracks(const std::vector<SignerTrack>& tracks, double hold)
{
    if (tracks.empty())
        return Captions();
    const Captions& first = tracks.front().captions;
    std::vector<PlacedCaption> placed;
    for (const SignerTrack& track : tracks) {
        for (PlacedCaption& caption : placedCaptions(track, first.offset, hold)) {
            caption.index = int(placed.size());
            placed.push_back(std::move(caption));
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedCaption& a, const PlacedCaption& b) { return a.start < b.start; });

    // Captions of different signers that would start together follow each
    // other instead, each starting a second after the one before.
    for (std::size_t k = 1; k < placed.size(); ++k) {
        PlacedCaption& previous = placed[k - 1];
        PlacedCaption& caption = placed[k];
        if (caption.start < previous.start + minTrackGap) {
            caption.start = previous.start + minTrackGap;
            caption.end = std::max(caption.end, caption.start + minMovedCaption);
        }
        if (previous.end > caption.start)
            previous.end = caption.start;
    }

    Captions joined;
    for (PlacedCaption& caption : placed) {
        double reached = caption.start;
        for (Word& word : caption.words) {
            word.t = std::max(reached, std::min(caption.end - lastWordLead, std::max(caption.start, word.t)));
            reached = word.t;
        }
        caption.words.back().e = caption.end;
        joined.words.insert(joined.words.end(), caption.words.begin(), caption.words.end());
    }
    joined.offset = first.offset;
    joined.sound = first.sound;
    joined.position = first.position;
    joined.height = first.height;
    joined.fixedLines = true;
    return joined;
}

void sortCuesByStart(std::vector<Captions::ImportedCue>& cues)
{
    const auto byStart = [](const Captions::ImportedCue& a, const Captions::ImportedCue& b) { return a.start < b.start; };
    // Files nearly always list their cues in order; sorting them anyway would
    // move every cue.
    if (std::is_sorted(cues.begin(), cues.end(), byStart))
        return;
    // Sorting positions and moving each cue once costs less than swapping the
    // large cues around.
    std::vector<std::size_t> order(cues.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return byStart(cues[a], cues[b]); });
    std::vector<Captions::ImportedCue> sorted;
    sorted.reserve(cues.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(cues[i]));
    cues = std::move(sorted);
}

bool isImportable(const Captions::ImportedCue& cue)
{
    return std::isfinite(cue.start) && std::isfinite(cue.end) && cue.end - cue.start >= minCueLength
           && hasWords(cue.text);
}

ImportedCaptions Captions::fromImported(const std::vector<ImportedCue>& cues)
{
    // A time that is not a finite number cannot be shown or saved: such a cue
    // is dropped like one too short to be seen.
    std::vector<ImportedCue> kept;
    kept.reserve(cues.size());
    for (const ImportedCue& cue : cues) {
        if (isImportable(cue))
            kept.push_back(cue);
    }
    sortCuesByStart(kept);

    int cut = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        double start = std::max(0.0, kept[i].start);
        if (i > 0) {
            ImportedCue& previous = kept[i - 1];
            start = std::max(start, previous.start + sameStartGap);
            if (previous.end > start) {
                previous.end = start;
                ++cut;
            }
        }
        kept[i].start = start;
        kept[i].end = std::max(kept[i].end, start + minImportedCaption);
    }

    // Words are large: growing the list of a file of many thousand cues step
    // by step would move every word several times.
    Captions captions;
    captions.words.reserve(wordCountBound(kept));
    for (const ImportedCue& cue : kept) {
        std::vector<LineWord> pieces = splitLines(cue.text);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Word& word = captions.words.emplace_back();
            word.w = std::move(pieces[i].word);
            word.t = cue.start;
            if (i == 0) {
                if (cue.info && !cue.info->isEmpty())
                    word.a = cue.info;
            } else if (pieces[i].beginsLine) {
                word.n = true;
            }
        }
        if (!pieces.empty())
            captions.words.back().e = cue.end;
    }
    captions.offset = 0;
    captions.fixedLines = true;
    captions.wordTimed = false;
    return {std::move(captions), cut};
}
