/*
 * Builds the plain text and the SRT text of a document from the cues that exportCues returns.
 * Plain text takes one cue per caption and becomes speaker paragraphs when there are speakers,
 * otherwise the recorder's transcript layout. SRT text appends numbered blocks to one string, and
 * srtBlock yields a single block through the same code, so both forms stay identical.
 */
#include "captions/caption_file_writer.h"
#include "captions/transcript_recorder.h"

#include "platform/graphemes.h"
#include "platform/time_texts.h"

#include <cstdlib>

namespace {

constexpr qsizetype longLine = 38;  // characters from which a caption text is split in two

QString inOneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

// Consecutive captions of one speaker form one paragraph.
QString speakerParagraphs(const std::vector<Captions::Cue>& cues)
{
    QStringList paragraphs;
    std::optional<QString> previous;
    for (const Captions::Cue& cue : cues) {
        const std::optional<QString> speaker = cue.info ? cue.info->speaker : std::nullopt;
        // The empty check matters for a first cue without a speaker: it equals the initial
        // `previous`, and last() must not be called on an empty list.
        if (paragraphs.isEmpty() || speaker != previous)
            paragraphs.append(inOneLine(cue.text));
        else
            paragraphs.last() += u' ' + inOneLine(cue.text);
        previous = speaker;
    }
    return paragraphs.join(QStringLiteral("\n\n")) + u'\n';
}

}  // namespace

QString Captions::plainText(double hold) const
{
    const std::vector<Cue> cues = exportCues(false, hold);
    if (!speakers().empty())
        return speakerParagraphs(cues);
    std::vector<TranscriptRecorder::Cue> sentences;
    sentences.reserve(cues.size());
    for (const Cue& cue : cues)
        sentences.push_back({cue.start, cue.end, inOneLine(cue.text)});
    return TranscriptRecorder::plainText(sentences);
}

QString Captions::srtText(bool perLine, double hold) const
{
    QString text;
    const std::vector<Cue> cues = exportCues(perLine, hold);
    text.reserve(qsizetype(cues.size()) * 80);
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // A block already ends in a line feed, so one more makes the blank line between blocks;
        // none follows the last.
        if (i > 0)
            text += u'\n';
        appendSrtBlock(text, int(i), cues[i], perLine, *this);
    }
    return text;
}

QString srtBlock(int index, const Captions::Cue& cue, bool perLine, const Captions& captions)
{
    QString block;
    appendSrtBlock(block, index, cue, perLine, captions);
    return block;
}

void appendSrtBlock(QString& text, int index, const Captions::Cue& cue, bool perLine, const Captions& captions)
{
    text += QString::number(index + 1);
    text += u'\n';
    text += srtTimeText(cue.start);
    text += u" --> ";
    text += srtTimeText(cue.end);
    text += u'\n';
    // Line cues keep the breaks of the display; splitting is for whole captions with word times.
    text += perLine || !captions.wordTimed ? cue.text : splitLongLine(cue.text);
    text += u'\n';
}

QString splitLongLine(const QString& text)
{
    if (text.contains(u'\n'))
        return text;
    const std::vector<qsizetype> boundaries = graphemeBoundaries(text);
    // Boundaries enclose the characters, hence one fewer; an emoji of several UTF-16 units counts
    // once.
    const qsizetype characters = qsizetype(boundaries.size()) - 1;
    if (characters < longLine)
        return text;
    const qsizetype target = characters / 2;
    std::optional<qsizetype> best;  // character index of the chosen space
    for (qsizetype i = 0; i < characters; ++i) {
        const qsizetype at = boundaries[std::size_t(i)];
        // A space joined by a combining mark forms a longer cluster and is no place to split.
        if (boundaries[std::size_t(i) + 1] - at != 1 || text[at] != u' ')
            continue;
        // The strict comparison keeps the earlier space on a tie: with 40 characters the target is
        // 20, and of spaces at 17 and 23 it picks 17.
        if (!best || std::abs(i - target) < std::abs(*best - target))
            best = i;
    }
    if (!best)
        return text;
    const qsizetype at = boundaries[std::size_t(*best)];
    return text.first(at) + u'\n' + text.sliced(at + 1);
}
