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
    // The shadow falls a little below the text, as light from above casts it.
    painter.drawImage(QPointF(mask->area.topLeft()) + QPointF(0, drop),
                      scale == 1 ? mask->mask : AlphaMask::doubled(mask->mask));
    painter.restore();
}

// The wrapped lines, which of them show and how far they are still moving.
struct ShownLines {
    std::vector<QStringList> wrapped;
    qsizetype first = 0;  // the first line shown
    double drop = 0;      // in line pitches below the rest positions

    qsizetype count() const { return qsizetype(wrapped.size()) - first; }
};

// The last `lines` lines show; while roll-up lines move in, the lines they
// push out stay in view above them until the movement ends.
ShownLines shownLines(const QString& text, int lines, const QFont& font, double wrapWidth,
                      const std::optional<RollState>& roll)
{
    ShownLines shown{CaptionStyle::wrap(text, font, lines, wrapWidth)};
    const qsizetype total = qsizetype(shown.wrapped.size());
    shown.first = std::max<qsizetype>(0, total - lines);
    const double since = roll ? std::max(0.0, roll->since) : rollDuration;
    if (since >= rollDuration || total <= lines)
        return shown;
    QString previous = roll->previous;
    if (lines == 1)
        previous.replace(u'\n', u' ');
    const qsizetype added =
        std::min<qsizetype>(lines, total - qsizetype(CaptionStyle::wrap(previous, font, lines, wrapWidth).size()));
    if (added > 0) {
        shown.first = std::max<qsizetype>(0, total - lines - added);
        shown.drop = double(added) * std::pow(1 - since / rollDuration, 3);
    }
    return shown;
}

// The colour of each word, numbered over the whole wrap, and whether it is
// still being revealed (drawn half transparent).
class WordInk {
public:
    WordInk(const CaptionStyle& style, int wordCount, const std::optional<QString>& color,
            const std::optional<RollState>& roll)
        : textColor_(style.textColor), plainColor_(colorFromHex(color.value_or(style.textColor))),
          firstFaded_(roll ? wordCount - roll->pending : wordCount)
    {
        // Colours that do not match the words one to one are not used at all.
        if (roll && roll->colors && qsizetype(roll->colors->size()) == wordCount)
            colors_ = &*roll->colors;
    }

    QColor color(int word) const
    {
        return colors_ ? colorFromHex((*colors_)[std::size_t(word)].value_or(textColor_)) : plainColor_;
    }
    bool faded(int word) const { return word >= firstFaded_; }

private:
    QString textColor_;
    QColor plainColor_;
    int firstFaded_;
    const std::vector<std::optional<QString>>* colors_ = nullptr;
};

// The words of a line in runs that share a colour and fading, side by side
// from the line's start; `word` is the number of the line's first word.
std::vector<TextRun> lineRuns(const QStringList& words, int word, const WordInk& ink, QPointF origin,
                              const QFontMetricsF& metrics)
{
    std::vector<TextRun> runs;
    const double space = metrics.horizontalAdvance(u' ');
    for (int from = 0; from < words.size();) {
        const QColor color = ink.color(word + from);
        const bool faded = ink.faded(word + from);
        int to = from + 1;
        while (to < words.size() && ink.color(word + to) == color && ink.faded(word + to) == faded)
            ++to;
        const QString text = words.mid(from, to - from).join(u' ');
        QColor drawn = color;
        drawn.setAlphaF(faded ? 0.5f : 1.0f);
        runs.push_back({origin, text, drawn});
        origin.rx() += metrics.horizontalAdvance(text) + space;
        from = to;
    }
    return runs;
}

void drawRuns(QPainter& painter, const std::vector<TextRun>& runs)
{
    for (const TextRun& run : runs) {
        painter.setPen(run.color);
        painter.drawText(run.origin, run.text);
    }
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
    const ShownLines shown = shownLines(shownText, lines, g.font, g.wrapWidth, roll);
    if (onVideo && shown.count() == 0)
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
    if (shown.drop > 0)
        painter.setClipRect(QRectF(0, blockBottom - block - g.padDown, g.width, block + 2 * g.padDown));

    int wordCount = 0;
    int word = 0;  // the first word of the line being drawn
    for (qsizetype i = 0; i < qsizetype(shown.wrapped.size()); ++i) {
        wordCount += int(shown.wrapped[std::size_t(i)].size());
        if (i < shown.first)
            word = wordCount;
    }
    const WordInk ink(*this, wordCount, color, roll);
    const QFontMetricsF metrics(g.font);
    const bool box = onVideo && background == Background::box;
    const bool outline = onVideo && background == Background::outline;
    const bool shadow = onVideo && background == Background::shadow;
    QColor boxFill = colorFromHex(boxColor);
    boxFill.setAlphaF(float(std::isnan(boxOpacity) ? 0 : std::clamp(boxOpacity, 0.0, 1.0)));

    std::vector<TextRun> shadowed;
    for (qsizetype i = 0; i < shown.count(); ++i) {
        const QStringList& words = shown.wrapped[std::size_t(shown.first + i)];
        const QString lineText = words.join(u' ');
        const double lineWidth = metrics.horizontalAdvance(lineText);
        const double lineTop = blockBottom - double(shown.count() - i) * g.pitch + shown.drop * g.pitch;
        const double baseline =
            lineTop + (g.pitch - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
        const double x = align == Align::center ? (g.width - lineWidth) / 2
                                                : g.margin + (onVideo ? g.padAcross : 0);
        if (box) {
            QPainterPath shape;
            const double radius = 0.18 * g.fittedSize;
            shape.addRoundedRect(QRectF(x - g.padAcross, lineTop - g.padDown, lineWidth + 2 * g.padAcross,
                                        g.pitch + 2 * g.padDown),
                                 radius, radius);
            painter.fillPath(shape, boxFill);
        }
        if (outline) {
            drawOutline(painter, picture.size(), {QPointF(x, baseline), lineText, Qt::black}, g.font,
                        0.14 * g.fittedSize);
        }
        std::vector<TextRun> runs = lineRuns(words, word, ink, QPointF(x, baseline), metrics);
        word += int(words.size());
        // Shadows go under all the text at once, so that no line's shadow
        // darkens the line above.
        if (shadow)
            shadowed.insert(shadowed.end(), runs.begin(), runs.end());
        else
            drawRuns(painter, runs);
    }
    if (shadow) {
        drawShadow(painter, picture.size(), shadowed, g.font, g.fittedSize);
        drawRuns(painter, shadowed);
    }
    painter.end();
    return picture;
}
