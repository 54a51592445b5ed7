/*
 * Exercises the conversion of a Captions document to and from JSON, and the equality that the
 * round trips depend on. Fixture-built documents go out through toJson or toJsonData and come back
 * through fromJsonData, while hand-written texts enter through read. Both directions report
 * failure as an empty optional, so one bad value has to sink the whole conversion instead of
 * giving a partial document. The defaults test also writes to the shared UserDefaults, which a
 * default-constructed Captions reads, and has to remove its keys again.
 */
#include "caption_fixtures.h"

#include "platform/user_defaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include <gtest/gtest.h>

namespace {

std::optional<Captions> read(const char* json)
{
    return Captions::fromJsonData(QByteArray(json));
}

TEST(CaptionsJson, WrittenDocumentsReadBackEqual)
{
    // Across the three words each optional flag occurs as true, as false and absent, and the line
    // information occurs filled, absent and present but empty. Equality tells these states apart,
    // so a writer that dropped an explicit false or an empty LineInfo would fail here.
    Captions captions = document({
        Word{.w = "Hello", .t = 0.25, .j = false, .b = false, .n = false,
             .a = LineInfo{.color = "FF8800", .assStyle = "Sign", .assFields = QMap<QString, QString>{{"Layer", "1"}, {"Effect", ""}},
                           .assTags = "{\\an8}", .speaker = "Ana"}},
        Word{.w = "there.", .t = 0.75, .e = 2.5, .j = true, .n = true},
        Word{.w = "Next", .t = 3, .b = true, .a = LineInfo{}},
    });
    // Apart from the height, each field gets a value other than the one a missing key reads as, so
    // a key lost in writing shows up as an inequality.
    captions.sound = false;
    captions.fixedLines = true;
    captions.position = Captions::Position::custom;
    captions.height = std::nullopt;
    captions.wordTimed = false;
    captions.showNames = false;
    captions.offset = -0.5;

    const std::optional<QByteArray> data = captions.toJsonData();
    ASSERT_TRUE(data);
    EXPECT_EQ(Captions::fromJsonData(*data), captions);

    // The first pass covered an absent height; this one covers a present height on the same
    // document.
    captions.height = 0.4;
    EXPECT_EQ(Captions::fromJsonData(*captions.toJsonData()), captions);
}

TEST(CaptionsJson, WritesOnlyPresentOptionalsAndNeverTheLegacyKey)
{
    Captions captions = document({Word{.w = "a", .t = 1}});
    captions.position = Captions::Position::top;
    // A default-constructed Captions picks up the stored height setting, so the height is cleared
    // explicitly before its key is expected to be absent.
    captions.height = std::nullopt;
    const QJsonObject object = *captions.toJson();
    EXPECT_EQ(object.value(u"position").toString(), QStringLiteral("top"));
    EXPECT_FALSE(object.contains(u"top"));
    EXPECT_FALSE(object.contains(u"height"));
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order the
    // writer inserts them in.
    EXPECT_EQ(object.value(u"words").toArray().first().toObject().keys(), (QStringList{"t", "w"}));
    EXPECT_FALSE(captions.toJsonData()->contains('\n'));
}

TEST(CaptionsJson, MissingKeysTakeTheirDefaultsNotTheSettings)
{
    // Both stored values differ from the expected ones: a reader that started from the settings
    // would give top and 0.3 instead of bottom and no height. The unknown key in the text below
    // must be ignored, not rejected.
    UserDefaults::standard().setValue(QStringLiteral("captionsPosition"), QStringLiteral("top"));
    UserDefaults::standard().setValue(QStringLiteral("captionsHeight"), 0.3);
    const std::optional<Captions> captions = read(R"({"words": [], "future": {"x": 1}})");
    // The keys go before the first assertion, because a failing ASSERT_TRUE returns from the test
    // at once and would leave them for later tests.
    UserDefaults::standard().remove(QStringLiteral("captionsPosition"));
    UserDefaults::standard().remove(QStringLiteral("captionsHeight"));

    ASSERT_TRUE(captions);
    EXPECT_TRUE(captions->words.empty());
    EXPECT_EQ(captions->offset, 1.5);
    EXPECT_TRUE(captions->sound);
    EXPECT_FALSE(captions->fixedLines);
    EXPECT_EQ(captions->position, Captions::Position::bottom);
    EXPECT_EQ(captions->height, std::nullopt);
    EXPECT_TRUE(captions->wordTimed);
    EXPECT_TRUE(captions->showNames);
}

TEST(CaptionsJson, PositionFallsBackToTheLegacyTopFlag)
{
    struct Case {
        const char* json;
        std::optional<Captions::Position> position;  // nothing: the read fails
    };
    // A position that is present and not null wins over the old flag, names are case-sensitive,
    // and the flag must be a real boolean. No row has a words key, so its absence alone does not
    // fail a read.
    const Case cases[] = {
        {R"({"top": true})", Captions::Position::top},
        {R"({"top": false})", Captions::Position::bottom},
        {R"({"position": null, "top": true})", Captions::Position::top},
        {R"({"position": "middle", "top": true})", Captions::Position::middle},
        {R"({"position": "Middle"})", std::nullopt},
        {R"({"position": "left"})", std::nullopt},
        {R"({"top": "yes"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Captions> captions = read(c.json);
        EXPECT_EQ(captions.has_value(), c.position.has_value()) << c.json;
        // EXPECT_EQ carries on after a mismatch, so both optionals are checked again before they
        // are dereferenced.
        if (captions && c.position) {
            EXPECT_EQ(captions->position, *c.position) << c.json;
        }
    }
}

TEST(CaptionsJson, BrokenDocumentsFailWhole)
{
    // The first words entry pairs a valid word with an incomplete one, so returning just the good
    // word would be caught. 1e400 is valid JSON syntax but exceeds the range of a double, about
    // 1.8e308.
    const char* broken[] = {
        R"([])",
        R"("words")",
        R"({"words": [{"w": "a", "t": 1}, {"w": "b"}]})",
        R"({"words": [{"t": 1}]})",
        R"({"words": [{"w": 5, "t": 1}]})",
        R"({"words": [{"w": "a", "t": "1"}]})",
        R"({"words": [{"w": "a", "t": 1, "e": true}]})",
        R"({"words": [{"w": "a", "t": 1, "a": {"assFields": {"Layer": 1}}}]})",
        R"({"words": [{"w": "a", "t": 1, "a": {"speaker": 3}}]})",
        R"({"words": [{"w": "a", "t": 1e400}]})",
        R"({"words": {}})",
        R"({"offset": "1.5"})",
        R"({"sound": 1})",
        R"({"words": [], )",
        "",
    };
    for (const char* json : broken)
        EXPECT_EQ(read(json), std::nullopt) << json;
}

TEST(CaptionsJson, NullOptionalsReadAsAbsent)
{
    const std::optional<Captions> captions =
        read(R"({"words": [{"w": "a", "t": 1, "j": null, "e": null, "a": {"color": null}}], "height": null})");
    ASSERT_TRUE(captions);
    const Word& word = captions->words.front();
    EXPECT_EQ(word.j, std::nullopt);
    EXPECT_EQ(word.e, std::nullopt);
    // A null inside the object clears only that field: the object itself was there, so the result
    // is an empty LineInfo and not an absent one.
    EXPECT_EQ(word.a, LineInfo{});
    EXPECT_EQ(captions->height, std::nullopt);
}

TEST(CaptionsJson, NonFiniteNumbersFailTheWrite)
{
    // JSON has no notation for NaN or infinity. Each lambda puts the bad number into one field and
    // leaves the others finite, so every field's own check is exercised.
    const auto withOffset = [](double offset) { Captions c = document({}); c.offset = offset; return c; };
    const auto withTime = [](double t) { return document({Word{.w = "a", .t = t}}); };
    const auto withEnd = [](double e) { return document({Word{.w = "a", .t = 0, .e = e}}); };
    const auto withHeight = [](double h) { Captions c = document({}); c.height = h; return c; };
    for (const double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        EXPECT_EQ(withOffset(bad).toJsonData(), std::nullopt);
        EXPECT_EQ(withTime(bad).toJsonData(), std::nullopt);
        EXPECT_EQ(withEnd(bad).toJsonData(), std::nullopt);
        EXPECT_EQ(withHeight(bad).toJsonData(), std::nullopt);
    }
}

TEST(CaptionsEquality, TellsExplicitFalseFromAbsentAndNeverMatchesNaN)
{
    EXPECT_NE(document({Word{.w = "a", .j = false}}), document({Word{.w = "a"}}));
    EXPECT_NE(document({Word{.w = "a", .a = LineInfo{}}}), document({Word{.w = "a"}}));
    // NaN is unequal to itself, so even two identically built documents differ once a time is NaN.
    EXPECT_NE(document({Word{.w = "a", .t = std::nan("")}}), document({Word{.w = "a", .t = std::nan("")}}));
    Captions quiet = document({});
    quiet.sound = false;
    EXPECT_NE(quiet, document({}));
}

}  // namespace
