#include "captions/caption_style.h"

#include "captions/alpha_mask.h"
#include "captions/caption_style_metrics.h"
#include "captions/color_from_hex.h"
#include "platform/numbers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

using namespace CaptionStyleMetrics;

// Roll-up lines ease into place over this long after a new word.
constexpr double rollDuration = 0.28;
// The most pixels one caption picture may hold (a 8K frame has 33 million).
constexpr qint64 maxPicturePixels = 64'000'000;

double rnd(double value) { return double(roundedToInteger(value)); }

// Where and how big everything is, for one picture.
struct Geometry {
    QFont font;        // what every text is measured and drawn in
    int fittedSize;    // its pixel size
    double pitch;      // line pitch, of the unshrunk font
    double margin;     // of the unshrunk font
    double padAcross;  // around each line's box
    double padDown;
    int width;
    int height;
    double wrapWidth;
};

// One piece of text drawn in one colour, at its baseline.
struct TextRun {
    QPointF origin;
    QString text;
    QColor color;
};

Geometry geometryFor(const CaptionStyle& style, const QString& text, double videoWidth,
                     double videoHeight)
{
    const bool onVideo = style.placement == CaptionStyle::Placement::onVideo;
    const int lines = drawnLines(style);
    const int fs = fontPixelSize(style, videoWidth, videoHeight);
    const QFont unshrunk = style.resolvedFont(fs);
    const double pitch = linePitch(unshrunk);
    const double margin = rnd(0.9 * fs);

    // A single line that does not fit shrinks, but never below 70 %.
    int fitted = fs;
    if (lines == 1) {
        const double textWidth = QFontMetricsF(unshrunk).horizontalAdvance(text);
        const double room = videoWidth - 2 * margin - (onVideo ? rnd(0.8 * fs) : 0);
        if (textWidth > room)
            fitted = int(std::floor(fs * std::max(room / textWidth, 0.7)));
    }
    const QFont font = fitted == fs ? unshrunk : style.resolvedFont(fitted);
    const double padAcross = rnd(0.4 * fitted);
    const double padDown = rnd(0.12 * fitted);
    const int width = int(rnd(videoWidth));
    const double height = onVideo ? std::ceil(1.6 * margin + lines * pitch)
                                  : std::ceil(style.barHeight(videoWidth, videoHeight));
    const double wrapWidth = width - 2 * margin - (onVideo ? 2 * padAcross : 0);
    return {font, fitted, pitch, margin, padAcross, padDown, width,
            int(std::min(height, maxPictureSide + 1)), wrapWidth};
}

// A mask of the runs drawn in black at their own opacity, and the part of the
// picture it covers: the runs and `spread` pixels around them, within the
// picture extended by `beyond` pixels above. The mask may be drawn smaller
// than that part by `scale`.
struct TextMask {
    QImage mask;
    QRect area;
};

std::optional<TextMask> textMask(const std::vector<TextRun>& runs, const QFont& font, const QSize& picture,
                                 double spread, int beyond = 0, double scale = 1)
{
    const QFontMetricsF metrics(font);
    QRectF bounds;
    for (const TextRun& run : runs) {
        bounds |= QRectF(run.origin.x(), run.origin.y() - metrics.ascent(),
                         metrics.horizontalAdvance(run.text), metrics.ascent() + metrics.descent());
    }
    // Glyphs may reach a little past their advance and the font's ascent.
    const double overshoot = spread + 0.25 * font.pixelSize() + 1;
    const QRect area = bounds.adjusted(-overshoot, -overshoot, overshoot, overshoot)
                           .toAlignedRect()
                           .intersected(QRect(0, -beyond, picture.width(), picture.height() + beyond));
    if (area.isEmpty())
        return std::nullopt;
    QImage mask(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)),
                QImage::Format_Alpha8);
    if (mask.isNull())
        return std::nullopt;
    mask.fill(0);
    QPainter shapes(&mask);
    shapes.setRenderHint(QPainter::TextAntialiasing);
    shapes.setFont(font);
    shapes.scale(scale, scale);
    shapes.translate(-area.topLeft());
    for (const TextRun& run : runs) {
        shapes.setPen(QColor(0, 0, 0, run.color.alpha()));
        shapes.drawText(run.origin, run.text);
    }
    shapes.end();
    return TextMask{std::move(mask), area};
}

// Stroking glyph outlines with a wide pen takes QPainter tens of
// milliseconds a line; growing the drawn glyphs' mask gives the same ring.
void drawOutline(QPainter& painter, const QSize& picture, const TextRun& line, const QFont& font,
                 double strokeWidth)
{
    const double reach = strokeWidth / 2;  // the pen is centred on the glyph outlines
    const auto mask = textMask({line}, font, picture, reach + 1);
    if (mask)
        painter.drawImage(mask->area.topLeft(), AlphaMask::dilated(mask->mask, reach));
}

// Draws the blurred shadow of the runs under where they will be drawn.
void drawShadow(QPainter& painter, const QSize& picture, const std::vector<TextRun>& runs, const QFont& font,
                int fontSize)
{
    const double blurRadius = 0.18 * fontSize;
    const double drop = 0.04 * fontSize;
    // A wide blur hides all detail finer than a few pixels: it is worked out at
    // half the size, in a quarter of the time.
    const double scale = blurRadius >= 6 ? 0.5 : 1;
    // The blur spreads about 1.5 radii; what falls outside the picture is not seen.
    auto mask = textMask(runs, font, picture, 1.5 * blurRadius + 2, int(std::ceil(drop)), scale);
    if (!mask)
        return;
    AlphaMask::blur(mask->mask, blurRadius * scale);
    painter.save();
    painter.setOpacity(0.9);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The shadow falls a little below the text, as light from above casts it.
    painter.drawImage(QRectF(QPointF(mask->area.topLeft()) + QPointF(0, drop), QSizeF(mask->mask.size()) / scale),
                      mask->mask);
    painter.restore();
}

}  // namespace

std::optional<QImage> CaptionStyle::render(const QString& text, double videoWidth, double videoHeight,
                                           const std::optional<QString>& color,
                                           const std::optional<RollState>& roll) const
{
    if (!(videoWidth >= 2) || !(videoHeight >= 2) || videoWidth > maxPictureSide
        || videoHeight > maxPictureSide)
        return std::nullopt;
    const bool onVideo = placement == Placement::onVideo;
    const int lines = drawnLines(*this);
    QString shownText = text;
    if (lines == 1)
        shownText.replace(u'\n', u' ');
    const Geometry g = geometryFor(*this, shownText, videoWidth, videoHeight);

    // The last `lines` lines show; while roll-up lines move in, the lines they
    // push out stay in view above until the movement ends.
    const std::vector<QStringList> wrapped = wrap(shownText, g.font, lines, g.wrapWidth);
    const qsizetype total = qsizetype(wrapped.size());
    qsizetype firstShown = std::max<qsizetype>(0, total - lines);
    double drop = 0;  // in line pitches
    const double since = roll ? std::max(0.0, roll->since) : rollDuration;
    if (since < rollDuration && total > lines) {
        QString previous = roll->previous;
        if (lines == 1)
            previous.replace(u'\n', u' ');
        const qsizetype previousTotal = qsizetype(wrap(previous, g.font, lines, g.wrapWidth).size());
        const qsizetype added = std::min<qsizetype>(lines, total - previousTotal);
        if (added > 0) {
            firstShown = std::max<qsizetype>(0, total - lines - added);
            drop = double(added) * std::pow(1 - since / rollDuration, 3);
        }
    }
    if (onVideo && firstShown == total)
        return std::nullopt;
    if (g.height < 1 || g.height > maxPictureSide || qint64(g.width) * g.height > maxPicturePixels)
        return std::nullopt;

    QImage picture(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(g.font);
    if (!onVideo)
        painter.fillRect(picture.rect(), colorFromHex(boxColor));

    const double block = lines * g.pitch;
    const double blockBottom = onVideo ? g.height - g.margin : g.height - (g.height - block) / 2;
    if (drop > 0)
        painter.setClipRect(QRectF(0, blockBottom - block - g.padDown, g.width, block + 2 * g.padDown));

    // Per word: its colour and whether it is still being revealed (faded).
    int wordCount = 0;
    for (const QStringList& line : wrapped)
        wordCount += int(line.size());
    const int firstFaded = roll ? wordCount - roll->pending : wordCount;
    const bool perWordColors = roll && roll->colors && qsizetype(roll->colors->size()) == wordCount;
    const QColor plainColor = colorFromHex(color.value_or(textColor));
    const auto baseColor = [&](int word) {
        if (!perWordColors)
            return plainColor;
        return colorFromHex((*roll->colors)[std::size_t(word)].value_or(textColor));
    };

    const QFontMetricsF metrics(g.font);
    const double space = metrics.horizontalAdvance(u' ');
    const bool box = onVideo && background == Background::box;
    const bool outline = onVideo && background == Background::outline;
    const bool shadow = onVideo && background == Background::shadow;
    QColor boxFill = colorFromHex(boxColor);
    boxFill.setAlphaF(float(std::isnan(boxOpacity) ? 0 : std::clamp(boxOpacity, 0.0, 1.0)));
    const double cornerRadius = 0.18 * g.fittedSize;
    const double strokeWidth = 0.14 * g.fittedSize;

    int word = 0;
    for (qsizetype i = 0; i < firstShown; ++i)
        word += int(wrapped[std::size_t(i)].size());
    const qsizetype shown = total - firstShown;
    std::vector<TextRun> runs;
    for (qsizetype i = 0; i < shown; ++i) {
        const QStringList& lineWords = wrapped[std::size_t(firstShown + i)];
        const QString lineText = lineWords.join(u' ');
        const double lineWidth = metrics.horizontalAdvance(lineText);
        const double lineTop = blockBottom - double(shown - i) * g.pitch + drop * g.pitch;
        const double textTop = lineTop + (g.pitch - (metrics.ascent() + metrics.descent())) / 2;
        const double baseline = textTop + metrics.ascent();
        const double x = align == Align::center ? (g.width - lineWidth) / 2
                                                : g.margin + (onVideo ? g.padAcross : 0);
        if (box) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(x - g.padAcross, lineTop - g.padDown, lineWidth + 2 * g.padAcross,
                                        g.pitch + 2 * g.padDown),
                                 cornerRadius, cornerRadius);
            painter.fillPath(shape, boxFill);
        }
        if (outline)
            drawOutline(painter, picture.size(), {QPointF(x, baseline), lineText, Qt::black}, g.font, strokeWidth);
        // Runs of words that share a colour and whether they are faded.
        const std::size_t lineRuns = runs.size();
        double runX = x;
        for (qsizetype from = 0; from < lineWords.size();) {
            const QColor runColor = baseColor(word);
            const bool faded = word >= firstFaded;
            qsizetype to = from + 1;
            while (to < lineWords.size() && baseColor(word + int(to - from)) == runColor
                   && (word + int(to - from) >= firstFaded) == faded)
                ++to;
            const QString runText = lineWords.mid(from, to - from).join(u' ');
            QColor drawn = runColor;
            drawn.setAlphaF(faded ? 0.5f : 1.0f);
            runs.push_back({QPointF(runX, baseline), runText, drawn});
            runX += metrics.horizontalAdvance(runText) + space;
            word += int(to - from);
            from = to;
        }
        if (!shadow) {
            for (std::size_t r = lineRuns; r < runs.size(); ++r) {
                painter.setPen(runs[r].color);
                painter.drawText(runs[r].origin, runs[r].text);
            }
        }
    }
    if (shadow) {
        drawShadow(painter, picture.size(), runs, g.font, g.fittedSize);
        for (const TextRun& run : runs) {
            painter.setPen(run.color);
            painter.drawText(run.origin, run.text);
        }
    }
    painter.end();
    return picture;
}
