/*
 * Turns the stored captions and the typing in progress into the document shown over the video, and
 * that document into a picture. A caller first works out the reach for the playhead, then builds
 * the document from the same source and reach, and can keep it while neither the reach nor the
 * other inputs change. The picture step asks that document for the text due at the playhead and
 * renders it only when a key made of what is drawn differs from the cached one. Nothing is
 * remembered here between calls except in the caller's cache.
 */
#include "ui/editor/video/caption_overlay_picture.h"

#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

namespace {

QString styleDescription(const CaptionStyle& style)
{
    const std::optional<QJsonObject> json = style.toJson();
    // A style that can't be written (a NaN size) still needs a key of its own.
    return json ? QString::fromUtf8(QJsonDocument(*json).toJson(QJsonDocument::Compact))
                : QStringLiteral("unwritable %1 %2 %3").arg(style.size).arg(style.boxOpacity).arg(style.clearAfter);
}

QString rollDescription(const std::optional<RollState>& roll)
{
    if (!roll)
        return QStringLiteral("no roll");
    QStringList colors;
    if (roll->colors) {
        for (const std::optional<QString>& color : *roll->colors)
            colors << color.value_or(QStringLiteral("-"));
    }
    // Seventeen significant digits tell any two doubles apart, so two rolls that began at nearly
    // the same moment still get different keys.
    return QStringLiteral("roll %1 [%2] %3 %4")
        .arg(roll->pending)
        .arg(roll->previous)
        .arg(roll->since, 0, 'g', 17)
        .arg(roll->colors ? colors.join(u',') : QStringLiteral("none"));
}

}  // namespace

namespace {

// The typing as it would replace the selected caption's text, when it does.
bool typingShows(const CaptionOverlaySource& in)
{
    return in.typingText && in.selectedLine && !splitWords(*in.typingText).isEmpty();
}

// The stored words the overlay's document takes.
std::optional<Captions::WordRange> wordsShown(const CaptionOverlaySource& in)
{
    if (!in.lines || !in.linesAtOnce || !in.captions.wordTimed)
        return in.captions.wordsAround(in.playhead, in.hold);
    // The start can only move back: with a range from word 40, a selected caption at word 25 moves
    // it to 25, while one at word 60 leaves it at 40.
    std::optional<Captions::WordRange> words = in.captions.wordsAroundLines(*in.lines, in.playhead);
    // The typing may group the captions after it anew, up to the playhead:
    // the excerpt starts with it.
    if (words && typingShows(in))
        words->from = std::clamp(in.selectedLine->seg.id, 0, words->from);
    return words;
}

}  // namespace

CaptionOverlayReach captionOverlayReach(const CaptionOverlaySource& in)
{
    // The caption's start counts as inside and its end does not, so at a shared edge the playhead
    // belongs to the later caption.
    return {.words = wordsShown(in),
            .insideTyping = typingShows(in) && in.selectedLine->start <= in.playhead
                            && in.playhead < in.selectedLine->end};
}

Captions captionOverlayDocument(const CaptionOverlaySource& in, const CaptionOverlayReach& reach)
{
    Captions shown = reach.words ? in.captions.excerpt(*reach.words) : in.captions;
    const int from = reach.words ? reach.words->from : 0;
    const int to = reach.words ? reach.words->to : in.captions.wordCount();
    std::optional<Captions::WordRange> typed;
    // Word ids in the excerpt count from its first word. With an excerpt from word 40, a caption
    // at word 52 becomes 12, and five typed words then cover 12 up to, but not including, 17. A
    // selected caption outside the excerpt is left alone.
    if (typingShows(in) && from <= in.selectedLine->seg.id && in.selectedLine->seg.id < to) {
        Segment segment = in.selectedLine->seg;
        segment.id -= from;
        shown.replaceText(segment, *in.typingText);
        typed = Captions::WordRange{segment.id, segment.id + int(splitWords(*in.typingText).size())};
    }
    // The typed text is already in place, so this form is made from it and not from the stored
    // words.
    shown = shown.atOnce(in.linesAtOnce, in.hold);
    if (typed && reach.insideTyping)
        shown.showAtOnce(*typed, in.hold);
    return shown;
}

const std::optional<QImage>& captionOverlayPicture(CaptionImageCache& cache, const CaptionOverlayInputs& in)
{
    const CaptionStyle& style = in.style;
    const Captions& shown = in.shown;
    const bool oneLine = style.lines == 1;
    // An unset roll counts as off, and a single line never rolls.
    const bool roll = style.lines > 1 && style.roll.value_or(false);
    Captions::ShownText text = shown.shownText(oneLine, roll, in.playhead, style.clearAfter);
    const std::optional<RollState> rollState =
        roll ? std::optional<RollState>(shown.rollState(in.playhead, style.clearAfter)) : std::nullopt;
    if (in.dragging && text.text.isEmpty())
        text.text = QStringLiteral("Captions");

    const double width = in.videoSize.width();
    const double height = in.videoSize.height();
    const QString key = QStringList{text.text,
                                    text.color.value_or(QString()),
                                    QString::number(width, 'f', 6) + u'x' + QString::number(height, 'f', 6),
                                    styleDescription(style),
                                    rollDescription(rollState)}
                            .join(u'|');
    // A built key holds separators and so differs from a new cache's empty one: the first call
    // renders. An empty result is kept too, and is not tried again until the key changes.
    if (key != cache.key) {
        cache.key = key;
        cache.last = style.render(text.text, width, height, text.color, rollState);
    }
    return cache.last;
}
