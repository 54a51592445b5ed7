/*
 * Checks words against a Hunspell dictionary and a file of learned words. find() picks the
 * dictionary, the constructor loads it and then the learned words, and checks go through
 * knownLocked(), which asks the learned words, then a cache of earlier answers, then Hunspell. One
 * mutex guards all three while checks, guesses and learn() run. Without a dictionary no word
 * counts as wrong, yet learning still works and is saved.
 */
#include "editor/spell_checker.h"

#include "editor/dictionary_text.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <hunspell.hxx>

namespace {

const QString fallbackName = QStringLiteral("en_US");
const QString learnedWordsName = QStringLiteral("Learned words.txt");

// Hunspell needs both files, so a folder with just one of them is passed over; the first complete
// pair wins.
std::optional<SpellChecker::Dictionary> installed(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QString affix = dir.filePath(name + QStringLiteral(".aff"));
        const QString words = dir.filePath(name + QStringLiteral(".dic"));
        if (QFileInfo(affix).isFile() && QFileInfo(words).isFile())
            return SpellChecker::Dictionary{name, affix, words};
    }
    return std::nullopt;
}

// The names of the dictionaries for one language ("de_AT", "de_DE"), by name.
QStringList regionalNames(const QStringList& folders, const QString& language)
{
    QStringList names;
    for (const QString& folder : folders) {
        const QStringList files =
            QDir(folder).entryList({language + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
        for (const QString& file : files)
            names << QFileInfo(file).completeBaseName();
    }
    names.sort();
    return names;
}

// One word a line; a word may hold no white space.
QString learnableWord(const QString& word)
{
    // The result is empty for a word with white space inside, which remember() then turns down. A
    // typographic apostrophe is stored as a straight one.
    QString trimmed = word.trimmed();
    trimmed.replace(QChar(u'\u2019'), QLatin1Char('\''));
    for (const QChar c : trimmed) {
        if (c.isSpace())
            return {};
    }
    return trimmed;
}

}  // namespace

std::optional<SpellChecker::Dictionary> SpellChecker::find(const QStringList& folders, const QString& localeName)
{
    // For de_CH the order is de_CH, de, installed regional ones such as de_AT and de_DE, then
    // en_US. A name is tried in all folders before the next name, so a closer match in a later
    // folder wins.
    const QString language = localeName.section(u'_', 0, 0);
    QStringList names{localeName};
    if (!language.isEmpty())
        names << language << regionalNames(folders, language);
    names << fallbackName;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (std::optional<Dictionary> dictionary = installed(folders, name))
            return dictionary;
    }
    return std::nullopt;
}

QStringList SpellChecker::systemFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
            QStringLiteral("/usr/share/myspell/dicts")};
}

SpellChecker& SpellChecker::shared()
{
    // Built on the first call and kept from then on, so a dictionary installed later isn't noticed
    // in this run.
    static SpellChecker checker(find(systemFolders(), QLocale::system().name()),
                                QDir(Folders::appData()).filePath(learnedWordsName));
    return checker;
}

SpellChecker::SpellChecker(const std::optional<Dictionary>& dictionary, const QString& learnedWordsPath)
    : learnedWordsPath_(learnedWordsPath)
{
    if (dictionary) {
        name_ = dictionary->name;
        hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(dictionary->affix).constData(),
                                               QFile::encodeName(dictionary->words).constData());
        // The converter takes its encoding from the loaded dictionary, and loadLearned() uses
        // both, so this order matters.
        text_ = std::make_unique<DictionaryText>(hunspell_->get_dict_encoding());
    }
    loadLearned();
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::isOn() const
{
    return hunspell_ != nullptr;
}

QString SpellChecker::language() const
{
    return name_;
}

std::vector<SpellingWord> SpellChecker::misspelledWords(QStringView text) const
{
    std::vector<SpellingWord> wrong;
    if (!isOn())
        return wrong;
    // The constructor settles hunspell_, so isOn() can be asked before taking the lock.
    const std::lock_guard lock(mutex_);
    for (SpellingWord& word : spellingWords(text)) {
        if (!knownLocked(word.text))
            wrong.push_back(std::move(word));
    }
    return wrong;
}

bool SpellChecker::hasMisspelling(QStringView text) const
{
    if (!isOn())
        return false;
    const std::lock_guard lock(mutex_);
    for (const SpellingWord& word : spellingWords(text)) {
        if (!knownLocked(word.text))
            return true;
    }
    return false;
}

bool SpellChecker::isKnown(const QString& word) const
{
    if (!isOn())
        return true;
    const std::lock_guard lock(mutex_);
    return knownLocked(word);
}

// The caller must hold mutex_, since a new answer is also written to the cache here.
bool SpellChecker::knownLocked(const QString& word) const
{
    if (learned_.contains(word))
        return true;
    if (const auto answer = answers_.constFind(word); answer != answers_.cend())
        return *answer;
    // A word the dictionary's encoding can't express counts as misspelled unless it was learned.
    const std::optional<std::string> bytes = text_->encode(word);
    const bool known = bytes && hunspell_->spell(*bytes);
    answers_.insert(word, known);
    return known;
}

QStringList SpellChecker::guesses(const QString& word) const
{
    QStringList found;
    if (!isOn())
        return found;
    const std::lock_guard lock(mutex_);
    const std::optional<std::string> bytes = text_->encode(word);
    if (!bytes)
        return found;
    for (const std::string& guess : hunspell_->suggest(*bytes))
        found << text_->decode(guess);
    return found;
}

void SpellChecker::learn(const QString& word)
{
    const std::lock_guard lock(mutex_);
    if (remember(learnableWord(word)))
        saveLearned();
}

// True only for a new word, so learn() saves nothing for an empty or repeated one. loadLearned()
// calls this without the lock, as it runs during construction.
bool SpellChecker::remember(const QString& word)
{
    if (word.isEmpty() || learned_.contains(word))
        return false;
    learned_.insert(word);
    learnedInOrder_ << word;
    // Hunspell also takes the word's other forms from it.
    answers_.clear();
    // A word that can't be encoded is still known through learned_.
    if (hunspell_) {
        if (const std::optional<std::string> bytes = text_->encode(word))
            hunspell_->add(*bytes);
    }
    return true;
}

void SpellChecker::loadLearned()
{
    QFile file(learnedWordsPath_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Splitting leaves an empty entry after the final line break; remember() drops it, along with
    // duplicates, and trimming removes carriage returns.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines)
        remember(learnableWord(line));
}

// A list that can't be written keeps the word for this run only.
void SpellChecker::saveLearned() const
{
    QDir().mkpath(QFileInfo(learnedWordsPath_).absolutePath());
    // The whole list is written again, in the order learned, not just the new word.
    if (const std::optional<QString> failure
        = writeFileAtomically(learnedWordsPath_, learnedInOrder_.join(u'\n').toUtf8() + '\n'))
        qWarning("Learned words could not be saved to %s: %s", qPrintable(learnedWordsPath_), qPrintable(*failure));
}
