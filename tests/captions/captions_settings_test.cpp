/*
 * Checks how the default position, height and lines-at-once setting are read from the shared
 * UserDefaults, and how the save functions write them back. Tests store a value of the right or
 * wrong type, then ask the static accessors, a default-constructed Captions, or both. The store
 * outlives a single test, so the fixture clears the keys before and after each one.
 */
#include "caption_fixtures.h"

#include "platform/user_defaults.h"

#include <gtest/gtest.h>

namespace {

// Starts every test from settings without the keys the captions read.
class CaptionSettings : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    // A further settings key used by these tests belongs in this list; otherwise its value carries
    // over into the next test or table row.
    static void clear()
    {
        for (const char* key : {"captionsPosition", "captionsOnTop", "captionsHeight", "linesAtOnce"})
            defaults().remove(QString::fromLatin1(key));
    }
    static UserDefaults& defaults() { return UserDefaults::standard(); }
};

TEST_F(CaptionSettings, DefaultPositionPrefersTheNamedSetting)
{
    struct Case {
        QJsonValue position;  // undefined: not set
        QJsonValue onTop;
        Captions::Position expected;
    };
    // A recognised position name decides first, then a stored true for the old flag gives top, and
    // what remains is bottom. So "sideways" with true falls through to top, while "Top" fails on
    // its capital and the false flag leaves bottom. Values of the wrong type, such as 1 and "yes",
    // count as not set.
    const Case cases[] = {
        {QJsonValue::Undefined, QJsonValue::Undefined, Captions::Position::bottom},
        {QJsonValue::Undefined, true, Captions::Position::top},
        {QStringLiteral("middle"), true, Captions::Position::middle},
        {QStringLiteral("custom"), QJsonValue::Undefined, Captions::Position::custom},
        {QStringLiteral("sideways"), true, Captions::Position::top},
        {QStringLiteral("Top"), false, Captions::Position::bottom},
        {1, "yes", Captions::Position::bottom},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each row clears the keys itself. Without this,
        // the true flag of the "middle" row would still be stored for the "custom" row.
        clear();
        if (!c.position.isUndefined())
            defaults().setValue(QStringLiteral("captionsPosition"), c.position);
        if (!c.onTop.isUndefined())
            defaults().setValue(QStringLiteral("captionsOnTop"), c.onTop);
        EXPECT_EQ(Captions::defaultPosition(), c.expected);
        EXPECT_EQ(Captions().position, c.expected);
    }
}

TEST_F(CaptionSettings, SavedPositionIsItsRawTextAndLeavesTheHeight)
{
    // Storing a height first shows that saving a position touches only its own key.
    defaults().setValue(QStringLiteral("captionsHeight"), 0.25);
    Captions::saveDefaultPosition(Captions::Position::custom);
    EXPECT_EQ(defaults().stringValue(QStringLiteral("captionsPosition")), QStringLiteral("custom"));
    EXPECT_EQ(Captions().position, Captions::Position::custom);
    EXPECT_EQ(Captions().height, 0.25);
}

TEST_F(CaptionSettings, HeightMustBeNumeric)
{
    EXPECT_EQ(Captions::defaultHeight(), std::nullopt);
    // Text that looks like a number is not converted; it reads the same as no height at all.
    defaults().setValue(QStringLiteral("captionsHeight"), QStringLiteral("0.5"));
    EXPECT_EQ(Captions::defaultHeight(), std::nullopt);
    defaults().setValue(QStringLiteral("captionsHeight"), 0.5);
    EXPECT_EQ(Captions::defaultHeight(), 0.5);
}

TEST_F(CaptionSettings, SavedHeightIsReadBackAndNoneRemovesIt)
{
    Captions::saveDefaultHeight(0.4);
    EXPECT_EQ(Captions().height, 0.4);
    // Saving no height deletes the key instead of storing a null, which is why the raw value is
    // then undefined.
    Captions::saveDefaultHeight(std::nullopt);
    EXPECT_TRUE(defaults().value(QStringLiteral("captionsHeight")).isUndefined());
    EXPECT_EQ(Captions().height, std::nullopt);
}

TEST_F(CaptionSettings, LinesAtOnceIsOnUnlessStoredFalse)
{
    EXPECT_TRUE(Captions::linesAtOnceSetting());
    // The text "false" is not the boolean false, so the setting stays on.
    defaults().setValue(QStringLiteral("linesAtOnce"), QStringLiteral("false"));
    EXPECT_TRUE(Captions::linesAtOnceSetting());
    defaults().setValue(QStringLiteral("linesAtOnce"), false);
    EXPECT_FALSE(Captions::linesAtOnceSetting());
}

TEST_F(CaptionSettings, DefaultDocument)
{
    // SetUp has cleared the keys, so these are the built-in values, the same ones that
    // fromJsonData uses for missing keys.
    const Captions captions;
    EXPECT_TRUE(captions.words.empty());
    EXPECT_EQ(captions.offset, 1.5);
    EXPECT_TRUE(captions.sound);
    EXPECT_FALSE(captions.fixedLines);
    EXPECT_EQ(captions.position, Captions::Position::bottom);
    EXPECT_EQ(captions.height, std::nullopt);
    EXPECT_TRUE(captions.wordTimed);
    EXPECT_TRUE(captions.showNames);
}

}  // namespace
