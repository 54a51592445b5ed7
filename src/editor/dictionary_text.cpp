/*
 * Converts words between QString and a dictionary's character set, whose name is settled once in
 * the constructor.
 */
#include "editor/dictionary_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Hunspell writes "ISO8859-1" where the registries say "ISO-8859-1".
QByteArray registeredName(const std::string& encoding)
{
    QByteArray name = QByteArray::fromStdString(encoding).trimmed().toUpper();
    // "ISO8859-1" becomes "ISO-8859-1"; upper-casing first lets lower-case names match too.
    if (name.startsWith("ISO8859"))
        name.insert(3, '-');
    if (name.isEmpty() || !QStringEncoder(name.constData()).isValid())
        return QByteArrayLiteral("UTF-8");
    return name;
}

}  // namespace

DictionaryText::DictionaryText(const std::string& encoding) : name_(registeredName(encoding)) {}

std::optional<std::string> DictionaryText::encode(const QString& word) const
{
    // A new encoder for each word, so an error in one word can't carry over to the next.
    QStringEncoder encoder(name_.constData());
    const QByteArray bytes = encoder.encode(word);
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

QString DictionaryText::decode(const std::string& bytes) const
{
    QStringDecoder decoder(name_.constData());
    return decoder.decode(QByteArray::fromStdString(bytes));
}
