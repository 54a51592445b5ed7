/*
 * Checks a settings store that keeps JSON values by key in a file. The tests open a second
 * UserDefaults on the same path to learn what has reached the disk, apart from what the first one
 * holds in memory. A file that cannot be parsed counts as empty, and numbers that JSON cannot
 * express are turned away.
 */
#include "platform/user_defaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class UserDefaultsTest : public testing::Test {
protected:
    // The nested folder does not exist at first, so the store has to create it before it can
    // write.
    QString path() const { return folder.filePath(QStringLiteral("nested/defaults.json")); }

    QTemporaryDir folder;
};

TEST_F(UserDefaultsTest, ValuesKeepTheirTypesAcrossARestart)
{
    {
        UserDefaults defaults(path());
        defaults.setValue(QStringLiteral("flag"), false);
        defaults.setValue(QStringLiteral("number"), 1.5);
        // Text that looks like a number must come back as text.
        defaults.setValue(QStringLiteral("text"), QStringLiteral("1.5"));
        defaults.setValue(QStringLiteral("style"), QJsonObject{{QStringLiteral("lines"), 2}});
    }
    const UserDefaults reread(path());
    EXPECT_EQ(reread.boolValue(QStringLiteral("flag")), false);
    EXPECT_EQ(reread.doubleValue(QStringLiteral("number")), 1.5);
    EXPECT_EQ(reread.stringValue(QStringLiteral("text")), QStringLiteral("1.5"));
    EXPECT_EQ(reread.value(QStringLiteral("style")).toObject().value(u"lines").toInt(), 2);
}

TEST_F(UserDefaultsTest, TypedReadersRefuseOtherTypes)
{
    UserDefaults defaults(path());
    defaults.setValue(QStringLiteral("text"), QStringLiteral("true"));
    // A zero could pass for false and the text above for true, but the readers convert nothing and
    // give nullopt instead.
    defaults.setValue(QStringLiteral("number"), 0);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("text")), std::nullopt);
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("text")), std::nullopt);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("number")), std::nullopt);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("number")), std::nullopt);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("absent")), std::nullopt);
    EXPECT_TRUE(defaults.value(QStringLiteral("absent")).isUndefined());
}

TEST_F(UserDefaultsTest, NonFiniteNumbersAreRefusedWhole)
{
    UserDefaults defaults(path());
    defaults.setValue(QStringLiteral("lag"), 1.5);
    // JSON has no form for NaN. The call reports false, and the earlier 1.5 stays both in memory
    // and on disk.
    EXPECT_FALSE(defaults.setValue(QStringLiteral("lag"), std::nan("")));
    // One infinite element is enough to refuse the whole array, so the key is not stored at all.
    EXPECT_FALSE(defaults.setValue(QStringLiteral("list"), QJsonArray{1, INFINITY}));
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("lag")), 1.5);
    // The first store is still alive here, so the value must have been written by setValue itself,
    // not at destruction.
    EXPECT_EQ(UserDefaults(path()).doubleValue(QStringLiteral("lag")), 1.5);
    EXPECT_TRUE(UserDefaults(path()).value(QStringLiteral("list")).isUndefined());
}

TEST_F(UserDefaultsTest, RemovedKeysStayRemoved)
{
    UserDefaults defaults(path());
    defaults.setValue(QStringLiteral("skippedUpdate"), QStringLiteral("2.0"));
    defaults.remove(QStringLiteral("skippedUpdate"));
    EXPECT_TRUE(UserDefaults(path()).value(QStringLiteral("skippedUpdate")).isUndefined());
}

TEST_F(UserDefaultsTest, AnUnreadableFileStartsAfreshAndIsReplacedWhole)
{
    // The test writes the file by hand, before any store could have made the folder.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The lagSeconds pair is complete before the text breaks off, yet it must not be salvaged.
    file.write("{\"lagSeconds\": 2, broken");
    // Closing flushes the text to disk before the store reads it, and lets the same QFile be
    // opened again below.
    file.close();

    UserDefaults defaults(path());
    EXPECT_TRUE(defaults.value(QStringLiteral("lagSeconds")).isUndefined());
    defaults.setValue(QStringLiteral("showTimes"), false);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument written = QJsonDocument::fromJson(file.readAll());
    // Comparing the whole object shows that the new key is there and that nothing of the broken
    // text is left.
    EXPECT_EQ(written.object(), (QJsonObject{{QStringLiteral("showTimes"), false}}));
}

TEST(StandardUserDefaults, LivesInTheConfigurationFolder)
{
    // The test run has to set XDG_CONFIG_HOME to an absolute path. Unset, it would make the
    // expected path begin at /Kelvo.
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kelvo/defaults.json");
    EXPECT_EQ(UserDefaults::standard().filePath(), expected);
    UserDefaults::standard().setValue(QStringLiteral("welcomed"), true);
    EXPECT_TRUE(QFile::exists(expected));
}

}  // namespace
