/*
 * Renders captions with CaptionStyle and measures the resulting pixels: where letters, colours and
 * backgrounds fall, and how opaque they are. The fixture holds one style that a test adjusts
 * before it calls rendered(), and its helpers work out the expected positions from the metrics of
 * the same resolved font. Expected places are therefore computed, or taken from a second
 * rendering, and not compared with stored pictures. Wrapping is also checked directly, without
 * drawing.
 */
#include "captions/caption_style.h"

#include "caption_picture_probes.h"
#include "platform/numbers.h"

#include <QFontMetricsF>

#include <cmath>
#include <future>

#include <gtest/gtest.h>

namespace {

// A 1280 × 720 video: the default size of 5.5 % gives a font of 40 pixels.
class CaptionRenderTest : public testing::Test {
protected:
    static constexpr double width = 1280;
    static constexpr double height = 720;
    static constexpr int fontSize = 40;
    static constexpr double margin = 36;  // 0.9 × 40

    // The default background is an outline, which would widen the ink; with a plain one, the ink
    // bounds are those of the letters.
    CaptionRenderTest() { style.background = CaptionStyle::Background::plain; }

    // ASSERT cannot be used in a function that returns a value. A missing picture is therefore
    // reported here and replaced by a null image, so that the caller can go on without
    // dereferencing an empty optional.
    QImage rendered(const QString& text, const std::optional<QString>& color = std::nullopt,
                    const std::optional<RollState>& roll = std::nullopt) const
    {
        const std::optional<QImage> picture = style.render(text, width, height, color, roll);
        EXPECT_TRUE(picture) << text.toStdString();
        return picture.value_or(QImage());
    }

    QFont font(int pixels = fontSize) const { return style.resolvedFont(pixels); }
    double pitch() const
    {
        // A natural line height of 48 gives 1.12 × 48 = 53.76, so a pitch of 54. The rounding must
        // match that of the style, or the expected line positions drift.
        const QFontMetricsF m(font());
        return double(roundedToInteger(1.12 * (m.ascent() + m.descent() + m.leading())));
    }
    // The bottom of the block of lines on the video.
    double blockBottom() const { return std::ceil(1.6 * margin + style.lines * pitch()) - margin; }
    double advance(const QString& text, int pixels = fontSize) const
    {
        return QFontMetricsF(font(pixels)).horizontalAdvance(text);
    }

    CaptionStyle style;
};

TEST_F(CaptionRenderTest, PicturesSmallerThanTwoPixelsAreNotMade)
{
    // NaN is in the list because it compares false with everything: a check such as w < 2 alone
    // would let it through.
    const std::pair<double, double> sizes[] = {{1.9, 720}, {1280, 1.5}, {0, 0}, {-4, 720}, {NAN, 720}, {1280, INFINITY}};
    for (const auto& [w, h] : sizes)
        EXPECT_EQ(style.render(QStringLiteral("Hello"), w, h), std::nullopt) << w << " × " << h;
}

TEST_F(CaptionRenderTest, EmptyTextShowsNothingOnTheVideoAndAPlainBarBelowIt)
{
    // A null text, blanks alone, and lines holding nothing but blanks all count as empty.
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral(" \n \n")}) {
        // Set again on each pass, since the previous pass ended with the bar.
        style.placement = CaptionStyle::Placement::onVideo;
        EXPECT_EQ(style.render(text, width, height), std::nullopt);

        style.placement = CaptionStyle::Placement::bar;
        style.boxColor = QStringLiteral("336699");
        style.boxOpacity = 0.2;  // the bar is always opaque
        const QImage bar = rendered(text);
        EXPECT_EQ(bar.size(), QSize(1280, int(std::ceil(style.barHeight(width, height)))));
        EXPECT_EQ(bar.format(), QImage::Format_ARGB32_Premultiplied);
        // The search is for pixels that differ from the opaque box colour, so an empty rectangle
        // means the whole bar is one even colour.
        EXPECT_EQ(pixelBounds(bar, [](const QColor& c) { return c.rgba() != 0xFF336699; }), QRect());
    }
}

TEST_F(CaptionRenderTest, OnlyTheLastLinesAreShownAtTheBottomOfTheBlock)
{
    // The style shows two lines by default, and the older lines must leave no trace: the pictures
    // are compared pixel for pixel.
    EXPECT_EQ(rendered(QStringLiteral("one\ntwo\nthree\nfour")), rendered(QStringLiteral("three\nfour")));

    const QImage twoLines = rendered(QStringLiteral("three\nfour"));
    // The height is 1.6 margins, 57.6 pixels, plus the lines. With a pitch of 54 that is 165.6, so
    // 166 pixels; a full margin of 36 lies below the block, which ends at 130, and the rest lies
    // above.
    EXPECT_EQ(twoLines.height(), int(std::ceil(1.6 * margin + 2 * pitch())));
    // Ink above the border between the two slots shows that the upper one is in use.
    EXPECT_LT(inkBounds(twoLines).top(), blockBottom() - pitch());

    // One line stands in the lower slot and leaves the upper one empty.
    const QRect oneLine = inkBounds(rendered(QStringLiteral("four")));
    EXPECT_GE(oneLine.top(), blockBottom() - pitch());
    EXPECT_LE(oneLine.bottom(), blockBottom());
}

TEST_F(CaptionRenderTest, PendingWordsAreHalfTransparentAcrossLines)
{
    // Pending words are counted back from the end of the text, across the line break.
    RollState roll{.pending = 2};
    // "bbb" ends the first line and "ccc" is the second.
    const QImage picture = rendered(QStringLiteral("aaa bbb\nccc"), std::nullopt, roll);
    // A line is centred by its full width, spaces included, so its left edge is half of what
    // remains of the 1280 pixels.
    const double left = (1280 - advance(QStringLiteral("aaa bbb"))) / 2;
    const int top = int(blockBottom() - 2 * pitch());
    const int lineHeight = int(pitch());
    const QRect aaa(int(left), top, int(advance(QStringLiteral("aaa"))), lineHeight);
    // Measuring "aaa " with its space gives the place where "bbb" starts, so neither rectangle
    // reaches into the other word.
    const QRect bbb(int(left + advance(QStringLiteral("aaa "))), top, int(advance(QStringLiteral("bbb"))), lineHeight);
    const QRect ccc(0, top + lineHeight, 1280, lineHeight);
    EXPECT_EQ(maxAlpha(picture, aaa), 255);
    // Half of 255 is 127.5. The highest alpha is taken because the antialiased edges of letters
    // are fainter than their inside.
    EXPECT_NEAR(maxAlpha(picture, bbb), 128, 2);
    EXPECT_NEAR(maxAlpha(picture, ccc), 128, 2);
}

TEST_F(CaptionRenderTest, WordColoursApplyOnlyWithOneColourPerWord)
{
    const QString text = QStringLiteral("red white blue");
    RollState roll;
    // The word without a colour of its own falls back to the white text colour of the style, and
    // not to the green passed for the caption.
    roll.colors = {QStringLiteral("FF0000"), std::nullopt, QStringLiteral("0000FF")};
    const QImage colored = rendered(text, QStringLiteral("00FF00"), roll);
    const QRect red = colorBounds(colored, 0xFF0000);
    const QRect white = colorBounds(colored, 0xFFFFFF);
    const QRect blue = colorBounds(colored, 0x0000FF);
    ASSERT_FALSE(red.isEmpty() || white.isEmpty() || blue.isEmpty());
    EXPECT_LT(red.right(), white.left());
    EXPECT_LT(white.right(), blue.left());
    EXPECT_TRUE(colorBounds(colored, 0x00FF00).isEmpty());  // the caption's colour gives way

    // Two colours for three words cannot be matched up, so the list is ignored as a whole and the
    // green applies to all three.
    roll.colors->pop_back();
    EXPECT_EQ(rendered(text, QStringLiteral("00FF00"), roll), rendered(text, QStringLiteral("00FF00")));
}

TEST_F(CaptionRenderTest, RollUpLinesMoveInsideTheBlockAndComeToRest)
{
    // One colour per line shows which line went where.
    const QString text = QStringLiteral("aaa\nbbb\nccc");
    // The previous text filled both slots, so the new line "ccc" pushes "aaa" out at the top. Each
    // line is a single word, which makes one colour per word the same as one per line.
    RollState roll{.previous = QStringLiteral("aaa\nbbb"), .since = 0.1};
    roll.colors = {QStringLiteral("FF0000"), QStringLiteral("00FF00"), QStringLiteral("0000FF")};
    const QImage moving = rendered(text, std::nullopt, roll);
    roll.since = 1;
    const QImage resting = rendered(text, std::nullopt, roll);

    // At rest the pushed-out line is gone; 0.3 s after the word it is at rest.
    EXPECT_TRUE(colorBounds(resting, 0xFF0000).isEmpty());
    // The movement takes 0.28 s, so 0.3 s is just past its end and must give exactly the picture
    // at rest.
    roll.since = 0.3;
    EXPECT_EQ(rendered(text, std::nullopt, roll), resting);

    // While moving, all three lines show, a share of a line pitch lower,
    // and nothing leaves the band of the block.
    EXPECT_FALSE(colorBounds(moving, 0xFF0000).isEmpty());
    // The remaining distance falls with the cube of the remaining time: 1 − 0.1 / 0.28 is 0.643,
    // and its cube 0.266. With a pitch of 54, the lines stand about 14 pixels below their resting
    // place. Rounding to whole pixels explains the tolerance of 1.
    const double shift = std::pow(1 - 0.1 / 0.28, 3) * pitch();
    EXPECT_NEAR(colorBounds(moving, 0x0000FF).top() - colorBounds(resting, 0x0000FF).top(), shift, 1);
    EXPECT_NEAR(colorBounds(moving, 0x00FF00).top() - colorBounds(resting, 0x00FF00).top(), shift, 1);
    // The band reaches 0.12 × 40 = 4.8, rounded to 5 pixels, past the block at the top and bottom.
    const double pad = std::round(0.12 * fontSize);
    const QRect ink = inkBounds(moving);
    EXPECT_GE(ink.top(), std::floor(blockBottom() - 2 * pitch() - pad));
    EXPECT_LE(ink.bottom(), std::ceil(blockBottom() + pad));
}

TEST_F(CaptionRenderTest, OneLongLineShrinksTheFontAndShowsItsEnd)
{
    // A single line brings in the limit of 32 characters, which the two-line style does not have.
    style.lines = 1;
    QStringList words(16, QStringLiteral("HHHH"));
    const QString text = words.join(u' ');  // 79 characters
    // The room is 1280 − 72 − 32 = 1176 pixels.
    const double room = 1280 - 2 * margin - std::round(0.8 * fontSize);
    // The font shrinks to 70 % at the least, here from 40 to 28 pixels. The text must be at least
    // 1176 / 0.7 = 1680 pixels wide, or the shrinking could stop at a larger size and the
    // comparison below would fail.
    ASSERT_GE(advance(text), room / 0.7);

    const QImage shrunk = rendered(text);
    EXPECT_EQ(shrunk.height(), rendered(QStringLiteral("H")).height());  // the picture keeps its size

    // Lines of at most 32 characters: six words, six words, and the last four shown.
    CaptionStyle at28 = style;
    // 28 pixels as a percentage of the 720-pixel height. Six words take 29 characters, and a
    // seventh would make 34.
    at28.size = 28 / 7.2;
    ASSERT_EQ(at28.resolvedFont(28).pixelSize(), 28);
    const QImage lastLine = *at28.render(QStringList(4, QStringLiteral("HHHH")).join(u' '), width, height);
    // Size and left edge are compared but not the height at which the line stands, because the
    // smaller style has its own margin and line pitch.
    EXPECT_EQ(inkBounds(shrunk).size(), inkBounds(lastLine).size());
    EXPECT_EQ(inkBounds(shrunk).left(), inkBounds(lastLine).left());
}

TEST_F(CaptionRenderTest, LeftAlignedLinesStartAtTheMargin)
{
    style.align = CaptionStyle::Align::left;
    const double padAcross = std::round(0.4 * fontSize);
    // On the video the text is also set in by the padding of a box, 36 + 16 = 52 pixels, even with
    // a plain background; in the bar it starts at 36.
    for (const auto& [placement, start] : {std::pair(CaptionStyle::Placement::onVideo, margin + padAcross),
                                           std::pair(CaptionStyle::Placement::bar, margin)}) {
        style.placement = placement;
        const QImage picture = rendered(QStringLiteral("Hello there\nHi"));
        // In the bar, the space left over by the lines is split evenly above and below; on the
        // video a whole margin lies below them.
        const double bottom = placement == CaptionStyle::Placement::bar
                                  ? picture.height() - (picture.height() - 2 * pitch()) / 2
                                  : picture.height() - margin;
        for (const double lineTop : {bottom - 2 * pitch(), bottom - pitch()}) {
            // The strip is cut out at x = 0 over the full width, so its horizontal positions are
            // still those of the picture.
            const QRect letters = colorBounds(picture.copy(0, int(lineTop), picture.width(), int(pitch())), 0xFFFFFF);
            // Letters start a little after their origin.
            EXPECT_GE(letters.left(), start) << int(placement);
            EXPECT_LE(letters.left(), start + 4) << int(placement);
        }
    }
}

TEST_F(CaptionRenderTest, AWordWiderThanTheLineStaysWholeAndIsCutAtTheEdges)
{
    const QString wide(60, u'W');
    // The wide word gets a line to itself: it is neither broken nor joined by the short words on
    // its two sides, and no empty line appears.
    const std::vector<QStringList> wrapped =
        CaptionStyle::wrap(QStringLiteral("a ") + wide + QStringLiteral(" b"), font(), 2, 1000);
    EXPECT_EQ(wrapped, (std::vector<QStringList>{{QStringLiteral("a")}, {wide}, {QStringLiteral("b")}}));

    const QRect ink = inkBounds(rendered(wide));
    // The line is centred although it does not fit, so it overhangs on both sides and ink reaches
    // the first and last columns, 0 and 1279.
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 1279);
}

TEST(CaptionStyleWrap, BreaksGreedilyAtSpacesAndLineFeeds)
{
    const QFont font = CaptionStyle().resolvedFont(40);
    const QString e = QStringLiteral("e\u0301");  // one character, two code units
    struct Case {
        QString text;
        int lines;
        std::vector<QStringList> wrapped;
    };
    // Runs of spaces and empty lines vanish, while a tab does not separate words. 15 + 1 + 16
    // characters make 32 and stay together; 15 + 1 + 17 make 33 and break. Sixteen accented
    // letters also count as 16, although they take 32 code units.
    const Case cases[] = {
        {QStringLiteral("one two three"), 2, {{"one", "two", "three"}}},
        {QStringLiteral("  one   two "), 2, {{"one", "two"}}},
        {QStringLiteral("one\n\n \ntwo"), 2, {{"one"}, {"two"}}},
        {QStringLiteral("one\ttwo three"), 2, {{"one\ttwo", "three"}}},
        {QString(), 2, {}},
        // One line at a time holds at most 32 characters.
        {QString(15, u'a') + u' ' + QString(16, u'b'), 1, {{QString(15, u'a'), QString(16, u'b')}}},
        {QString(15, u'a') + u' ' + QString(17, u'b'), 1, {{QString(15, u'a')}, {QString(17, u'b')}}},
        {QString(15, u'a') + u' ' + e.repeated(16), 1, {{QString(15, u'a'), e.repeated(16)}}},
        {QString(15, u'a') + u' ' + QString(17, u'b'), 2, {{QString(15, u'a'), QString(17, u'b')}}},
    };
    // At 5000 pixels the width never forces a break, which leaves line feeds and the character
    // limit as the causes.
    for (const Case& c : cases)
        EXPECT_EQ(CaptionStyle::wrap(c.text, font, c.lines, 5000), c.wrapped) << c.text.toStdString();

    // A line exactly as wide as the limit still fits.
    const double twoWords = QFontMetricsF(font).horizontalAdvance(QStringLiteral("one two"));
    EXPECT_EQ(CaptionStyle::wrap(QStringLiteral("one two three"), font, 2, twoWords),
              (std::vector<QStringList>{{"one", "two"}, {"three"}}));
}

TEST_F(CaptionRenderTest, BackgroundsBehindTheWords)
{
    const QString text = QStringLiteral("Hello");
    const QRect plain = inkBounds(rendered(text));

    style.background = CaptionStyle::Background::box;
    style.boxColor = QStringLiteral("FF0000");
    style.boxOpacity = 0.5;
    const QImage boxed = rendered(text);
    const double padAcross = std::round(0.4 * fontSize);
    // The point lies 8 pixels left of the letters, in the middle of the 16 pixels of padding, so
    // it shows the box alone.
    const QColor inBox = boxed.pixelColor(plain.left() - int(padAcross / 2), plain.center().y());
    // Reading a pixel undoes the premultiplied alpha, so red is 255 although the box is half
    // transparent.
    EXPECT_EQ(inBox.red(), 255);
    EXPECT_NEAR(inBox.alpha(), 128, 1);

    // The outline reaches half its pen width (14 % of the font) past the letters.
    style.background = CaptionStyle::Background::outline;
    const QRect outlined = inkBounds(rendered(text));
    // 0.07 × 40 is 2.8, cut to 2; the tolerance of 1 covers that and the soft edges.
    const int reach = int(0.07 * fontSize);
    EXPECT_NEAR(plain.left() - outlined.left(), reach, 1);
    EXPECT_NEAR(outlined.bottom() - plain.bottom(), reach, 1);

    // The shadow is black, softer than 90 %, and falls around and below the letters.
    style.background = CaptionStyle::Background::shadow;
    const QImage shadowed = rendered(text);
    // The strip starts below the lowest row of letters, so that any ink in it comes from the
    // shadow.
    const QRect below(plain.left(), plain.bottom() + 2, plain.width(), 8);
    EXPECT_GT(maxAlpha(shadowed, below), 0);
    EXPECT_LE(maxAlpha(shadowed, below), int(0.9 * 255) + 1);
    EXPECT_EQ(shadowed.pixelColor(plain.center().x(), plain.bottom() + 3).red(), 0);
}

TEST_F(CaptionRenderTest, TheBarIgnoresTheBackground)
{
    style.placement = CaptionStyle::Placement::bar;
    const QImage plain = rendered(QStringLiteral("Hello there"));
    // The table of backgrounds drives the loop, so one added to it is covered here as well.
    for (const auto& [background, name] : CaptionStyle::backgrounds) {
        style.background = background;
        EXPECT_EQ(rendered(QStringLiteral("Hello there")), plain) << name.toString().toStdString();
    }
}

TEST_F(CaptionRenderTest, StyleValuesFarOutOfRangeAreHeldToTheirLimits)
{
    style.size = 1e9;
    style.lines = 1'000'000;
    // The copy keeps the extreme values until they are replaced by the limits, 20 % and 10 lines,
    // so the two styles differ in nothing else.
    CaptionStyle limit = style;
    limit.size = 20;
    limit.lines = 10;
    EXPECT_EQ(rendered(QStringLiteral("Hello")), *limit.render(QStringLiteral("Hello"), width, height));

    style.size = 5.5;
    // A negative count acts as no lines: on the video nothing is left to show, and the bar shrinks
    // to its 36 pixels of margin.
    style.lines = -3;
    EXPECT_EQ(style.render(QStringLiteral("Hello"), width, height), std::nullopt);
    style.placement = CaptionStyle::Placement::bar;
    EXPECT_EQ(style.barHeight(width, height), std::ceil(0.9 * fontSize));
}

TEST_F(CaptionRenderTest, RendersTheSameOffTheMainThread)
{
    style.background = CaptionStyle::Background::shadow;
    const QString text = QStringLiteral("Drawn for the export");
    // launch::async forces a second thread; a deferred call would run on this one inside get().
    // The lambda reads the style by reference, so the style must not change before get() returns.
    auto elsewhere = std::async(std::launch::async, [&] { return style.render(text, width, height); });
    EXPECT_EQ(elsewhere.get(), rendered(text));
}

}  // namespace
