/*
 * Checks how a caption style travels between StyleStore and the user defaults, where it is kept as
 * a JSON object under a single key. Loading falls back to the default style when the saved value
 * can't be read, and assigning a style writes it at once. Each test has its own defaults file in a
 * temporary folder, so none sees another's style.
 */
#include "captions/style_store.h"

#include "platform/user_defaults.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("captionStyle");

class StyleStoreTest : public testing::Test {
protected:
    QTemporaryDir folder;
    // Declared after `folder`, since members are initialised in order and this path needs the
    // folder to exist.
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
};

TEST_F(StyleStoreTest, StartsFromTheDefaultsAndSavesEveryAssignment)
{
    StyleStore store(defaults);
    EXPECT_EQ(store.style(), CaptionStyle());
    EXPECT_TRUE(defaults.value(key).isUndefined());

    int changes = 0;
    QObject::connect(&store, &StyleStore::styleChanged, [&] { ++changes; });
    CaptionStyle style;
    style.lines = 3;
    store.setStyle(style);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults.value(key), QJsonValue(*style.toJson()));

    // An unchanged style is still written (the look panel relies on it), but
    // observers are not bothered.
    defaults.remove(key);
    store.setStyle(style);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults.value(key), QJsonValue(*style.toJson()));

    EXPECT_EQ(StyleStore(defaults).style(), style);
}

TEST_F(StyleStoreTest, UnreadableSavedStylesGiveTheDefaultStyle)
{
    // Setting lines to 4 makes a partial load visible: a loader that merely filled in the missing
    // field would return 4 lines, not the default style.
    QJsonObject withoutClearAfter = *CaptionStyle().toJson();
    withoutClearAfter.insert(QStringLiteral("lines"), 4);
    withoutClearAfter.remove(QStringLiteral("clearAfter"));
    QJsonObject unknownPlacement = *CaptionStyle().toJson();
    unknownPlacement.insert(QStringLiteral("lines"), 4);
    unknownPlacement.insert(QStringLiteral("placement"), QStringLiteral("top"));
    const QJsonValue saved[] = {withoutClearAfter, unknownPlacement, QStringLiteral("{}"), 42};
    for (const QJsonValue& value : saved) {
        defaults.setValue(key, value);
        EXPECT_EQ(StyleStore::load(defaults), CaptionStyle()) << QJsonDocument(QJsonObject{{key, value}}).toJson().constData();
    }
}

TEST_F(StyleStoreTest, AnAbsentRollStaysAbsentWhenSavedBack)
{
    QJsonObject json = *CaptionStyle().toJson();
    json.insert(QStringLiteral("background"), QStringLiteral("box"));
    defaults.setValue(key, json);
    StyleStore store(defaults);
    EXPECT_EQ(store.style().background, CaptionStyle::Background::box);
    EXPECT_EQ(store.style().roll, std::nullopt);
    store.setStyle(store.style());
    // A roll filled in while loading or saving would make this object differ from the one stored.
    EXPECT_EQ(defaults.value(key), QJsonValue(json));
}

TEST_F(StyleStoreTest, AStyleThatCannotBeWrittenRemovesTheSavedOne)
{
    StyleStore::save(CaptionStyle(), defaults);
    CaptionStyle broken;
    // JSON has no NaN, so this style has no JSON form.
    broken.size = std::nan("");
    StyleStore::save(broken, defaults);
    EXPECT_TRUE(defaults.value(key).isUndefined());
}

}  // namespace
