/*
 * Cuts the final text into chunks and times each by when its words first showed in the recorded
 * history. cues() copies the history under the lock, normalizes the last text, has chunks() and
 * splitLong() cut it, and looks up two probes per chunk with firstAppearances(). Three passes then
 * adjust the raw times: spaceOut() separates the starts, endCues() settles the ends, and
 * leaveReadingTime() moves starts earlier where a cue is too short to read. The passes depend on
 * this order. Offsets count graphemes, while slicing the text needs UTF-16 positions, so chunks()
 * tracks both.
 */
#include "captions/first_appearances.h"
#include "captions/normalized_text.h"
#include "captions/transcript_recorder.h"

#include "platform/graphemes.h"
#include "platform/white_space.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

using Chunk = TranscriptRecorder::Chunk;
using Cue = TranscriptRecorder::Cue;

constexpr int probeMaxWords = 3;         // chunks of up to this many words are probed by their first word
constexpr double readingSpeed = 20;      // characters a second a cue needs at least
// The cue ahead may be squeezed to this faster rate when the cue after it needs room.
constexpr double previousReadingSpeed = 30;
constexpr double shortestLastCue = 0.5;  // a cue near the transcript's end still lasts this long

bool isSentenceEnd(QStringView character)
{
    return character == u"." || character == u"?" || character == u"!";
}

// Closes a sentence: one chunk, or balanced pieces cut at spaces when it is
// longer than maxChars.
void splitLong(QStringView sentence, qsizetype start, int maxChars, std::vector<Chunk>& chunks)
{
    const QStringView trimmed = trimmedSpacesAndTabs(sentence);
    // A blank sentence gives no chunk: cues() takes the first word of every chunk without checking
    // that there is one.
    if (trimmed.isEmpty())
        return;
    const double characters = double(graphemeCount(trimmed));
    const double parts = std::ceil(characters / maxChars);
    const QList<QStringView> words = trimmed.split(u' ', Qt::SkipEmptyParts);
    // A single word is kept whole even when it is longer than maxChars, as there is no space to
    // cut at.
    if (parts < 2 || words.size() < 2) {
        chunks.push_back({trimmed.toString(), start});
        return;
    }
    // Aiming at the average avoids a tiny last piece: 100 characters with maxChars 42 make 3 parts
    // of about 33, not 42, 42 and 16.
    const double target = characters / parts;
    QString piece;
    qsizetype pieceStart = start;
    int cuts = 0;
    for (const QStringView word : words) {
        QString candidate = piece.isEmpty() ? word.toString() : piece + u' ' + word.toString();
        // Allows at most parts - 1 cuts, so the last piece takes all the words that remain.
        if (!piece.isEmpty() && double(graphemeCount(candidate)) > target && parts - cuts >= 2) {
            // Counted before the move below empties the piece. The 1 added to the offset stands
            // for the space between the two pieces.
            const qsizetype pieceCharacters = graphemeCount(piece);
            chunks.push_back({std::move(piece), pieceStart});
            pieceStart += pieceCharacters + 1;
            ++cuts;
            piece = word.toString();
        } else {
            piece = std::move(candidate);
        }
    }
    if (!piece.isEmpty())
        chunks.push_back({std::move(piece), pieceStart});
}

void spaceOut(std::vector<Cue>& cues, double minDuration)
{
    for (std::size_t i = 1; i < cues.size(); ++i) {
        const double earliest = cues[i - 1].start + minDuration;
        if (cues[i].start < earliest) {
            cues[i].start = earliest;
            cues[i].end = std::max(cues[i].end, earliest + minDuration);
        }
    }
}

void endCues(std::vector<Cue>& cues, std::optional<double> transcriptEnd, double minDuration)
{
    for (std::size_t i = 0; i < cues.size(); ++i) {
        Cue& cue = cues[i];
        if (i + 1 < cues.size())
            cue.end = std::min(cue.end, cues[i + 1].start);
        // After spaceOut() the next start is at least minDuration away, so this can't push the end
        // past it.
        cue.end = std::max(cue.end, cue.start + minDuration);
        // The cap wins over minDuration, but leaves shortestLastCue: with the transcript ending at
        // 10, a cue starting at 9.8 ends at 10.3 at the latest.
        if (transcriptEnd)
            cue.end = std::min(cue.end, std::max(*transcriptEnd, cue.start + shortestLastCue));
    }
}

// Gives each cue time to be read, moving its start earlier, but never before
// the cue ahead of it has had its own reading time.
void leaveReadingTime(std::vector<Cue>& cues, double minDuration)
{
    // Runs back to front, because an earlier start also trims the end of the cue ahead, which must
    // then be checked with its shortened time.
    for (std::size_t k = cues.size(); k-- > 0;) {
        Cue& cue = cues[k];
        const double need = std::max(minDuration, double(graphemeCount(cue.text)) / readingSpeed);
        if (!(need > cue.end - cue.start))
            continue;
        double floor = 0;
        if (k > 0) {
            const Cue& previous = cues[k - 1];
            floor = previous.start + std::max(minDuration, double(graphemeCount(previous.text)) / previousReadingSpeed);
        }
        // Example with minDuration 1: a cue from 2.0 to 3.0 with 40 characters needs 2 seconds and
        // would start at 1.0. If the previous cue starts at 0.5 and has 30 characters, the floor
        // is 1.5, so the cue starts there and the previous one ends there. The start never moves
        // later, even when the floor lies after it.
        cue.start = std::max(std::min(cue.end - need, cue.start), std::min(cue.start, floor));
        if (k > 0)
            cues[k - 1].end = std::min(cue.start, cues[k - 1].end);
    }
}

}  // namespace

std::vector<Chunk> TranscriptRecorder::chunks(const QString& finalText, int maxChars)
{
    // Keeps splitLong() from dividing by zero or a negative length.
    maxChars = std::max(1, maxChars);
    std::vector<Chunk> chunks;
    const std::vector<qsizetype> boundaries = graphemeBoundaries(finalText);
    // The boundaries include the end of the text, so there is one more of them than there are
    // characters.
    const qsizetype characters = qsizetype(boundaries.size()) - 1;
    qsizetype sentenceUnit = -1;  // where the current sentence begins; −1 while it is empty
    qsizetype sentenceStart = 0;
    const auto character = [&](qsizetype i) {
        return QStringView(finalText).sliced(boundaries[std::size_t(i)],
                                             boundaries[std::size_t(i) + 1] - boundaries[std::size_t(i)]);
    };
    const auto close = [&](qsizetype endUnit) {
        splitLong(QStringView(finalText).sliced(sentenceUnit, endUnit - sentenceUnit), sentenceStart, maxChars,
                  chunks);
        sentenceUnit = -1;
    };
    for (qsizetype i = 0; i < characters; ++i) {
        const QStringView c = character(i);
        if (sentenceUnit < 0) {
            sentenceStart = i;
            if (c == u" ")
                continue;
            sentenceUnit = boundaries[std::size_t(i)];
        }
        // The mark must be followed by white space or the end of the text, so "3.5" stays whole
        // and "What?!" closes at the last mark only.
        if (isSentenceEnd(c) && (i + 1 == characters || isWhitespace(character(i + 1).front().unicode())))
            close(boundaries[std::size_t(i) + 1]);
    }
    // Text after the last sentence mark still becomes a chunk.
    if (sentenceUnit >= 0)
        close(finalText.size());
    return chunks;
}

std::vector<Cue> TranscriptRecorder::cues(int maxChars, std::optional<double> transcriptEnd, double lag,
                                          double minDuration, double tail) const
{
    TranscriptHistory history;
    {
        const std::lock_guard guard(lock_);
        history = history_;
    }
    NormalizedText finalText;
    finalText.update(history.lastText(), 0);
    if (finalText.text().isEmpty())
        return {};

    const std::vector<Chunk> pieces = chunks(finalText.text(), maxChars);
    // Per chunk: its first word (first two when it has more than three
    // words), then its whole text.
    std::vector<Chunk> probes;
    for (const Chunk& chunk : pieces) {
        const QList<QStringView> words = QStringView(chunk.text).split(u' ', Qt::SkipEmptyParts);
        const QString probe = words.size() <= probeMaxWords ? words.front().toString()
                                                            : words[0].toString() + u' ' + words[1].toString();
        // Two probes per chunk, in this order: the lookup below reads chunk i's times at 2 * i and
        // 2 * i + 1.
        probes.push_back({probe, chunk.offset});
        probes.push_back(chunk);
    }
    const std::vector<std::optional<double>> times = firstAppearances(history, probes);

    std::vector<Cue> cues;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::optional<double> probeTime = times[2 * i];
        const std::optional<double> fullTime = times[2 * i + 1];
        // Each time stands in for the other when one wasn't found, and 0 for both. With the probe
        // at 5.0, the full text at 6.5, lag 1 and tail 0.5, the cue runs from 4.0 to 6.0.
        const double start = std::max(0.0, probeTime.value_or(fullTime.value_or(0)) - lag);
        const double end = std::max(start, fullTime.value_or(probeTime.value_or(0)) - lag) + tail;
        cues.push_back({start, end, pieces[i].text});
    }
    spaceOut(cues, minDuration);
    endCues(cues, transcriptEnd, minDuration);
    leaveReadingTime(cues, minDuration);
    return cues;
}
