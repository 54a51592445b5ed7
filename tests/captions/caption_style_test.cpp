/*
 * Checks that a CaptionStyle survives the way to JSON and back, and that damaged JSON is refused
 * as a whole. Writing and reading both return an optional: toJson gives nothing when a number
 * cannot be expressed, and fromJson gives nothing when a value is missing or wrong. Many tests
 * start from the JSON of a default style and change one entry.
 */
#include "captions/caption_style.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QJsonObject defaultJson()
{
    return *CaptionStyle().toJson();
}

TEST(CaptionStyleJson, DefaultsAreWrittenInFull)
{
    EXPECT_EQ(defaultJson(), QJsonDocument::fromJson(R"({
        "placement": "onVideo", "background": "outline", "font": "SF Pro Rounded", "bold": true,
        "size": 5.5, "lines": 2, "align": "center", "textColor": "FFFFFF", "boxColor": "000000",
        "boxOpacity": 0.75, "clearAfter": 4})").object());
}

TEST(CaptionStyleJson, ReadsBackWhatItWrote)
{
    CaptionStyle style;
    // All these values differ from the defaults, so a field that was forgotten in writing or
    // reading would make the comparison fail.
    style.placement = CaptionStyle::Placement::bar;
    style.background = CaptionStyle::Background::box;
    style.font = QStringLiteral("Georgia");
    style.bold = false;
    style.size = 7.25;
    style.lines = 3;
    style.roll = false;
    style.align = CaptionStyle::Align::left;
    style.textColor = QStringLiteral("FFEE00");
    style.boxColor = QStringLiteral("112233");
    style.boxOpacity = 0.5;
    style.clearAfter = 0;
    EXPECT_EQ(CaptionStyle::fromJson(*style.toJson()), style);
    // A roll of false is a choice and must be written; it is left out when no choice was made.
    EXPECT_EQ(style.toJson()->value(u"roll"), QJsonValue(false));
}

TEST(CaptionStyleJson, RollIsOptional)
{
    QJsonObject json = defaultJson();
    EXPECT_FALSE(json.contains(u"roll"));
    EXPECT_EQ(CaptionStyle::fromJson(json)->roll, std::nullopt);
    // Null reads the same as a missing entry.
    json.insert(QStringLiteral("roll"), QJsonValue::Null);
    EXPECT_EQ(CaptionStyle::fromJson(json)->roll, std::nullopt);
    json.insert(QStringLiteral("roll"), true);
    EXPECT_EQ(CaptionStyle::fromJson(json)->roll, true);
}

TEST(CaptionStyleJson, AnyMissingOrWrongValueFailsTheRead)
{
    const QStringList required{"placement", "background", "font", "bold", "size", "lines",
                               "align", "textColor", "boxColor", "boxOpacity", "clearAfter"};
    for (const QString& key : required) {
        // A fresh copy for each key, so that exactly one is missing at a time.
        QJsonObject json = defaultJson();
        json.remove(key);
        EXPECT_EQ(CaptionStyle::fromJson(json), std::nullopt) << key.toStdString();
    }
    // Nothing is converted: names are case-sensitive, 1 is not a boolean and "2" is not a number.
    // Line counts must be whole and fit an int, which 2.5 and 1e12 do not. Null is allowed for
    // roll but not for clearAfter.
    const std::pair<const char*, QJsonValue> wrong[] = {
        {"placement", "top"},   {"background", "Box"}, {"align", "right"}, {"bold", 1},
        {"lines", 2.5},         {"lines", "2"},         {"size", "5.5"},    {"textColor", 0xFFFFFF},
        {"roll", "yes"},        {"lines", 1e12},        {"clearAfter", QJsonValue::Null},
    };
    for (const auto& [key, value] : wrong) {
        QJsonObject json = defaultJson();
        json.insert(QString::fromLatin1(key), value);
        EXPECT_EQ(CaptionStyle::fromJson(json), std::nullopt) << key;
    }
    QJsonObject whole = defaultJson();
    // JSON has a single number type, so 3.0 is a valid whole number.
    whole.insert(QStringLiteral("lines"), 3.0);
    EXPECT_EQ(CaptionStyle::fromJson(whole)->lines, 3);
    EXPECT_EQ(CaptionStyle::fromJson(QJsonValue(QJsonArray())), std::nullopt);
}

TEST(CaptionStyleJson, NonFiniteNumbersCannotBeWritten)
{
    CaptionStyle style;
    style.boxOpacity = std::nan("");
    EXPECT_EQ(style.toJson(), std::nullopt);
    // Back to the defaults, so that the size alone is to blame for the second failure.
    style = CaptionStyle();
    style.size = INFINITY;
    EXPECT_EQ(style.toJson(), std::nullopt);
}

TEST(CaptionStyle, EqualityComparesEveryFieldAndNeverNaN)
{
    CaptionStyle a;
    CaptionStyle b;
    EXPECT_EQ(a, b);
    b.roll = false;
    EXPECT_NE(a, b);  // absent and false differ
    // This also removes the difference in roll, leaving NaN as the sole reason for the inequality.
    b = a;
    b.clearAfter = std::nan("");
    EXPECT_NE(b, b);
}

}  // namespace
