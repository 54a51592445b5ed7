/*
 * Checks how a CaptionStyle turns its settings into real measures: the font name into an installed
 * family, and the placement, size and line count into the height of the bar. The expected heights
 * are computed from the metrics of the resolved font, so they hold for whichever font is drawn.
 */
#include "captions/caption_style.h"

#include "platform/numbers.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(CaptionStyleFont, StyleFontsMapToInstalledFamilies)
{
    // Read at run time, because the general system font differs from one desktop to another.
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const std::tuple<const char*, bool, QString> cases[] = {
        {"SF Pro Rounded", true, QStringLiteral("Quicksand")},
        {"SF Pro", false, system},
        {"Helvetica Neue", true, QStringLiteral("Nimbus Sans")},
        {"Arial", false, QStringLiteral("Liberation Sans")},
        {"Verdana", true, QStringLiteral("DejaVu Sans")},
        {"Georgia", false, QStringLiteral("DejaVu Serif")},
        {"Avenir Next", true, system},
        // Not one of the known names (they are case-sensitive): Helvetica Neue's stand-in.
        {"georgia", false, QStringLiteral("Nimbus Sans")},
        {"Comic Sans", false, QStringLiteral("Nimbus Sans")},
    };
    for (const auto& [name, bold, family] : cases) {
        CaptionStyle style;
        style.font = QString::fromLatin1(name);
        style.bold = bold;
        const QFont font = style.resolvedFont(59);
        // This compares the family that was asked for; QFontInfo below tells which one Qt really
        // found, so a missing font shows up there.
        EXPECT_EQ(font.family().toStdString(), family.toStdString()) << name;
        if (family != system) {
            // Qt names the foundry when several make a family: "Nimbus Sans [urw]".
            const QString drawn = QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
            EXPECT_EQ(drawn.toStdString(), family.toStdString()) << name << ": not installed";
        }
        EXPECT_EQ(font.pixelSize(), 59) << name;
        EXPECT_EQ(font.weight(), bold ? QFont::DemiBold : QFont::Normal) << name;
    }
    // Qt refuses a pixel size of 0, so the size is held to at least 1.
    EXPECT_EQ(CaptionStyle().resolvedFont(0).pixelSize(), 1);
}

TEST(CaptionStyleBar, HeightHoldsTheLinesOfTheResolvedFont)
{
    CaptionStyle style;
    EXPECT_EQ(style.barHeight(1920, 1080), 0);

    style.placement = CaptionStyle::Placement::bar;
    const QFontMetricsF metrics(style.resolvedFont(59));  // 5.5 % of 1080, rounded
    // The pitch is rounded for one line and then multiplied. With a pitch of 80, two lines take
    // 53.1 + 160 = 213.1, so the bar is 214 pixels high.
    const double pitch =
        double(roundedToInteger((metrics.ascent() + metrics.descent() + metrics.leading()) * 1.12));
    EXPECT_EQ(style.barHeight(1920, 1080), std::ceil(0.9 * 59 + 2 * pitch));
    EXPECT_EQ(style.barHeight(1080, 1920), style.barHeight(1920, 1080));  // the shorter side counts
    style.lines = 3;
    EXPECT_EQ(style.barHeight(1920, 1080), std::ceil(0.9 * 59 + 3 * pitch));
}

}  // namespace
