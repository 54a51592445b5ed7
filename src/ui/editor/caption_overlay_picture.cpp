/*
 * Makes the overlay's picture in two steps: captionOverlayDocument() prepares the captions, with
 * any typing put in, and captionOverlayPicture() finds the text due at the playhead and renders
 * it. The second joins the inputs of the drawing into a text key and draws only when that differs
 * from the cache's key. Whatever else render() comes to depend on must enter the key too, or an
 * outdated picture would stay.
 */
#include "ui/editor/caption_overlay_picture.h"

#include <QJsonDocument>
#include <QStringList>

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
        // A line without a colour keeps its place as a dash: none followed by FFD60A gives
        // "-,FFD60A".
        for (const std::optional<QString>& color : *roll->colors)
            colors << color.value_or(QStringLiteral("-"));
    }
    // Seventeen digits tell any two doubles apart; with the default six, 1234.561 and 1234.564
    // would give the same key.
    return QStringLiteral("roll %1 [%2] %3 %4")
        .arg(roll->pending)
        .arg(roll->previous)
        .arg(roll->since, 0, 'g', 17)
        .arg(roll->colors ? colors.join(u',') : QStringLiteral("none"));
}

}  // namespace

Captions captionOverlayDocument(const Captions& captions, const std::optional<QString>& typingText,
                                const std::optional<Captions::Line>& selectedLine, const bool linesAtOnce,
                                const double hold)
{
    if (typingText && selectedLine && !splitWords(*typingText).isEmpty()) {
        Captions typed = captions;
        typed.replaceText(selectedLine->seg, *typingText);
        return typed.atOnce(linesAtOnce, hold);
    }
    return captions.atOnce(linesAtOnce, hold);
}

const std::optional<QImage>& captionOverlayPicture(CaptionImageCache& cache, const CaptionOverlayInputs& in)
{
    const CaptionStyle& style = in.style;
    const Captions& shown = in.shown;
    const bool oneLine = style.lines == 1;
    // Rolling needs more than one line, so a one-line style ignores its roll setting, and an unset
    // one counts as off.
    const bool roll = style.lines > 1 && style.roll.value_or(false);
    Captions::ShownText text = shown.shownText(oneLine, roll, in.playhead, style.clearAfter);
    const std::optional<RollState> rollState =
        roll ? std::optional<RollState>(shown.rollState(in.playhead, style.clearAfter)) : std::nullopt;
    // Put in before the key is made, so starting or ending a drag over an empty caption changes
    // the picture.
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
    if (key != cache.key) {
        cache.key = key;
        cache.last = style.render(text.text, width, height, text.color, rollState);
    }
    // The reference points into the cache, so a later call with another key changes what it shows.
    return cache.last;
}
