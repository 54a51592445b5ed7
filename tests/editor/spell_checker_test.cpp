/*
 * Runs the spell checker on small test dictionaries: which words it reports, how it behaves
 * without a dictionary, how learnt words last, and which installed dictionary suits a locale. The
 * learnt words live in a text file that a later checker reads again, so those tests go through a
 * temporary folder.
 */
#include "editor/spell_checker.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString fixtures = QStringLiteral(KELVO_FIXTURES_DIR "/spelling");

// A dictionary is a pair of files with the same base name: the affix rules in .aff and the words
// in .dic.
SpellChecker::Dictionary fixture(const QString& name)
{
    return {name, fixtures + u'/' + name + QStringLiteral(".aff"), fixtures + u'/' + name + QStringLiteral(".dic")};
}

QStringList texts(const std::vector<SpellingWord>& words)
{
    QStringList out;
    for (const SpellingWord& word : words)
        out << word.text;
    return out;
}

// The folder is declared first because the path below is built from it. Its "data" subfolder
// doesn't exist at the start, so learning a word has to create it.
struct SpellCheckerTest : testing::Test {
    QTemporaryDir dir;
    QString learnedPath = dir.filePath(QStringLiteral("data/Learned words.txt"));
};

TEST_F(SpellCheckerTest, FindsTheMisspeltWordsOfACaption)
{
    const SpellChecker checker(fixture(QStringLiteral("en_TEST")), learnedPath);
    ASSERT_TRUE(checker.isOn());
    EXPECT_EQ(checker.language(), QStringLiteral("en_TEST"));
    // Words are reported in text order. Quotes and hyphens around a word are not part of it, a
    // curly apostrophe inside one is accepted, and "3rd" is not reported although it starts with a
    // digit.
    const struct {
        const char16_t* text;
        QStringList wrong;
    } cases[] = {
        {u"", {}},
        {u"hello world", {}},
        {u"Hello WORLD", {}},
        {u"helo world", {"helo"}},
        {u"xyzzy the cat qwer", {"xyzzy", "qwer"}},
        {u"the captions sat on the mat", {}},
        {u"don\u2019t 'hello' -well-", {}},
        {u"well-known", {}},
        {u"the 3rd cat", {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(texts(checker.misspelledWords(text)), c.wrong) << text.toStdString();
        // The yes-or-no answer must agree with the list for the same text.
        EXPECT_EQ(checker.hasMisspelling(text), !c.wrong.isEmpty()) << text.toStdString();
    }
    EXPECT_TRUE(checker.guesses(QStringLiteral("helo")).contains(QStringLiteral("hello")));
}

TEST_F(SpellCheckerTest, ReadsADictionaryInItsOwnCharacterSet)
{
    const SpellChecker checker(fixture(QStringLiteral("fr_TEST")), learnedPath);
    EXPECT_FALSE(checker.hasMisspelling(QStringLiteral(u"caf\u00e9 na\u00efve")));
    // A word the set can't write is no word of the dictionary.
    EXPECT_TRUE(checker.hasMisspelling(QStringLiteral(u"caf\u00e9 \u65e5\u672c")));
    // The suggestion has to come back from the dictionary's character set as proper Unicode.
    EXPECT_TRUE(checker.guesses(QStringLiteral("cafe")).contains(QStringLiteral(u"caf\u00e9")));
}

TEST_F(SpellCheckerTest, IsOffWithoutADictionary)
{
    SpellChecker checker(std::nullopt, learnedPath);
    EXPECT_FALSE(checker.isOn());
    EXPECT_EQ(checker.language(), QString());
    EXPECT_FALSE(checker.hasMisspelling(QStringLiteral("xyzzy qwer")));
    EXPECT_TRUE(checker.misspelledWords(QStringLiteral("xyzzy qwer")).empty());
    // With no dictionary every word passes as known, so nothing is marked as wrong.
    EXPECT_TRUE(checker.isKnown(QStringLiteral("xyzzy")));
    EXPECT_TRUE(checker.guesses(QStringLiteral("xyzzy")).isEmpty());
}

TEST_F(SpellCheckerTest, LearntWordsCountFromNowOnAndInLaterRuns)
{
    {
        // The block ends this checker's life before the file is read and a second checker starts,
        // so only what reached the file can carry over.
        SpellChecker checker(fixture(QStringLiteral("en_TEST")), learnedPath);
        EXPECT_EQ(texts(checker.misspelledWords(QStringLiteral("kelvo Kelvo"))), (QStringList{"kelvo", "Kelvo"}));
        checker.learn(QStringLiteral("kelvo"));
        // Learnt with a curly apostrophe but stored with a straight one, so that both spellings
        // match later.
        checker.learn(QStringLiteral(u"signer\u2019s"));
        checker.learn(QStringLiteral("kelvo"));
        // Not one word: a line of the list must hold one word.
        checker.learn(QStringLiteral("two words"));
        checker.learn(QStringLiteral("  "));
        EXPECT_FALSE(checker.hasMisspelling(QStringLiteral("kelvo Kelvo signer's")));
    }
    QFile file(learnedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Five calls leave two lines: the repeated "kelvo" is written once, and the phrase and the
    // blanks not at all.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("kelvo\nsigner's\n"));

    const SpellChecker later(fixture(QStringLiteral("en_TEST")), learnedPath);
    // A word learnt in small letters also covers its capitals.
    EXPECT_FALSE(later.hasMisspelling(QStringLiteral("KELVO signer\u2019s")));
    // The refused phrase must not have been split up and learnt word by word.
    EXPECT_TRUE(later.hasMisspelling(QStringLiteral("two")));
}

TEST(SpellCheckerDictionary, PrefersTheLocaleThenItsLanguageThenUSEnglish)
{
    // For "de_CH" the exact name wins, then plain "de", then another German one: "de_AT" is taken
    // although "de_DE" is created first. With no German one "en_US" steps in, and without that
    // there is none.
    const struct {
        QStringList installed;
        const char* locale;
        const char* chosen;  // nullptr: none
    } cases[] = {
        {{"de_DE", "de_CH", "en_US"}, "de_CH", "de_CH"},
        {{"de", "de_DE", "en_US"}, "de_CH", "de"},
        {{"de_DE", "de_AT", "en_US"}, "de_CH", "de_AT"},
        {{"fr_FR", "en_US"}, "de_CH", "en_US"},
        {{"en_GB", "en_US"}, "C", "en_US"},
        {{"fr_FR"}, "de_CH", nullptr},
        {{}, "en_US", nullptr},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const QString& name : c.installed) {
            for (const char* ending : {".aff", ".dic"}) {
                QFile file(dir.filePath(name + QLatin1String(ending)));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        // A dictionary without its affix file is not installed.
        QFile(dir.filePath(QStringLiteral("de_BE.dic"))).open(QIODevice::WriteOnly);
        // The first folder doesn't exist and must be passed over. The lone "de_BE.dic" would be a
        // German match for "de_CH" if it counted, so the cases with only "fr_FR" and "en_US" would
        // show it.
        const std::optional<SpellChecker::Dictionary> chosen =
            SpellChecker::find({dir.filePath(QStringLiteral("missing")), dir.path()}, QLatin1String(c.locale));
        const QString expected = c.chosen ? QLatin1String(c.chosen) : QString();
        EXPECT_EQ(chosen ? chosen->name : QString(), expected) << c.locale << " among " << c.installed.join(u' ').toStdString();
        if (chosen) {
            EXPECT_EQ(chosen->words, dir.filePath(expected + QStringLiteral(".dic")));
        }
    }
}

}  // namespace
