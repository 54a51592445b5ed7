#pragma once

#include <QString>

#include <optional>
#include <string>

// Words in the character set a Hunspell dictionary declares (its SET line):
// Hunspell compares bytes, so words must reach it in that set.
class DictionaryText {
public:
    // Hunspell's name for the set, such as "UTF-8" or "ISO8859-1". A set this
    // computer can't convert is read as UTF-8.
    explicit DictionaryText(const std::string& encoding);

    // None when the word has a character the set lacks: the dictionary can't
    // hold such a word.
    std::optional<std::string> encode(const QString& word) const;
    QString decode(const std::string& bytes) const;

private:
    QByteArray name_;
};
