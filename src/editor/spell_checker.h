#pragma once

#include "editor/spelling_words.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DictionaryText;
class Hunspell;

// Judges the spelling of caption text with a Hunspell dictionary. One
// instance is shared by the editor model and the screens' continuous
// checking, so a word learnt in one place counts everywhere. Safe to use
// from any thread.
class SpellChecker {
public:
    struct Dictionary {
        QString name;    // "en_US"
        QString affix;   // the .aff file
        QString words;   // the .dic file
    };

    // The dictionary for a locale name ("de_CH") among the folders, looked
    // for in that order: the locale's own, then its language's ("de", then
    // the first "de_…" by name), then en_US. None when none is installed.
    static std::optional<Dictionary> find(const QStringList& folders, const QString& localeName);

    // Where Debian's dictionary packages put their files.
    static QStringList systemFolders();

    // The shared checker: the dictionary for the user's locale among the
    // system's, and the words the user learnt in the data folder.
    static SpellChecker& shared();

    // Without a dictionary checking is off: every word counts as spelt
    // right. Learnt words are kept, one a line, in `learnedWordsPath`.
    SpellChecker(const std::optional<Dictionary>& dictionary, const QString& learnedWordsPath);
    ~SpellChecker();

    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isOn() const;
    // The dictionary's name; empty when checking is off.
    QString language() const;

    // The words of the text that are spelt wrong, in order.
    std::vector<SpellingWord> misspelledWords(QStringView text) const;
    bool hasMisspelling(QStringView text) const;
    // Whether one word (as spellingWords gives it) is spelt right.
    bool isKnown(const QString& word) const;
    // Words the dictionary offers in place of a misspelt one, best first.
    QStringList guesses(const QString& word) const;

    // "Learn Spelling": the word counts as spelt right from now on, in this
    // run and in later ones. A text that is not one word is ignored.
    void learn(const QString& word);

private:
    bool knownLocked(const QString& word) const;
    // Takes a learnt word in; false when it is empty or known already.
    bool remember(const QString& word);
    void loadLearned();
    void saveLearned() const;

    QString name_;
    QString learnedWordsPath_;
    mutable std::mutex mutex_;
    std::unique_ptr<Hunspell> hunspell_;
    std::unique_ptr<DictionaryText> text_;
    QStringList learnedInOrder_;
    QSet<QString> learned_;
    // Hunspell's answer per word: captions repeat their words a lot.
    mutable QHash<QString, bool> answers_;
};
