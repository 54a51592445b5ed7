// Draws the looks the user picks from, as the look panel's tiles and over a
// Full HD frame, into build/screens/ for a person to review.

#include "captions/caption_style.h"
#include "ui/editor/panels/look_presets.h"

#include "caption_picture_probes.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Look = CaptionStyle::Look;
using Placement = CaptionStyle::Placement;

// A light-to-dark background, so that every look can be judged on both.
QImage frameWithCaption(const QSize& video, const CaptionStyle& style, const QImage& caption)
{
    // A bar stands below the video, so the frame grows by the height of the caption picture; on
    // the video, the picture covers the lowest rows and the frame keeps its size.
    const bool bar = style.placement == Placement::bar;
    QImage frame(video.width(), video.height() + (bar ? caption.height() : 0), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // The gradient spans the video and not the whole frame. A new QImage holds undefined pixels,
    // so the rows added for a bar get their content from the opaque bar picture alone.
    QLinearGradient gradient(0, 0, 0, video.height());
    gradient.setColorAt(0, QColor(230, 215, 170));
    gradient.setColorAt(0.6, QColor(140, 150, 150));
    gradient.setColorAt(1, QColor(40, 50, 70));
    painter.fillRect(QRect(QPoint(), video), gradient);
    // With a 1080-pixel video and a picture 200 pixels high, y is 1080 for a bar and 880 on the
    // video.
    painter.drawImage(0, bar ? video.height() : video.height() - caption.height(), caption);
    return frame;
}

QString screenFile(const QString& name)
{
    // QImage::save does not create folders, so the folder must exist first; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(QStringLiteral(KELVO_SCREENS_DIR));
    QString file = name.toLower();
    file.replace(u' ', u'-');
    return QStringLiteral(KELVO_SCREENS_DIR "/caption-look-") + file + QStringLiteral(".png");
}

TEST(CaptionLooksScreens, EveryLookDrawsItsTileAndAFullFrame)
{
    const QSize video(1920, 1080);
    // One pending word leaves the last word of the full-frame caption half transparent. The tiles
    // are drawn without a roll state.
    RollState roll{.pending = 1};
    for (const Look& look : LookPresets::presets()) {
        const CaptionStyle tile = LookPresets::tileStyle(CaptionStyle(), look);
        const std::optional<QImage> hello = tile.render(QStringLiteral("Hello"), 240, 135);
        // ASSERT rather than EXPECT, because the next lines dereference the picture.
        ASSERT_TRUE(hello) << look.name.toStdString();
        EXPECT_FALSE(inkBounds(*hello).isEmpty());
        EXPECT_TRUE(frameWithCaption({240, 135}, tile, *hello).save(screenFile(look.name + QStringLiteral(" tile"))));

        const CaptionStyle style = LookPresets::applying(CaptionStyle(), look);
        const std::optional<QImage> caption = style.render(
            QStringLiteral("Everyone is welcome at the meeting tonight, bring a friend along"),
            video.width(), video.height(), std::nullopt, roll);
        ASSERT_TRUE(caption) << look.name.toStdString();
        EXPECT_TRUE(frameWithCaption(video, style, *caption).save(screenFile(look.name)));
    }
}

TEST(CaptionLooksScreens, RollUpWithSpeakerColoursMidMovement)
{
    CaptionStyle style;
    style.roll = true;
    const QString text = QStringLiteral("ANA: Where are we going?\nBEN: To the harbour, then\nthe old lighthouse");
    // Half-way through a roll: the third line has just arrived, 0.1 s ago, and pushes the first
    // out of the two-line block.
    RollState roll{.pending = 2, .previous = QStringLiteral("ANA: Where are we going?\nBEN: To the harbour, then"), .since = 0.1};
    // Colours count only when there is one for each word: five for ANA's line and eight for BEN's
    // two lines.
    roll.colors = std::vector<std::optional<QString>>(5, QStringLiteral("66CCFF"));
    for (int i = 0; i < 8; ++i)
        roll.colors->push_back(QStringLiteral("FFCC00"));
    const std::optional<QImage> caption = style.render(text, 1920, 1080, std::nullopt, roll);
    ASSERT_TRUE(caption);
    EXPECT_TRUE(frameWithCaption({1920, 1080}, style, *caption).save(screenFile(QStringLiteral("roll up"))));
}

}  // namespace
