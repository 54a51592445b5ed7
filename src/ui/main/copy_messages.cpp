/*
 * Turns the messages between two copies into single lines of JSON and back. Writers build an
 * object and pass it to line; readers parse with object, compare the exact set of keys, then check
 * each value's type. A reader that meets anything else returns no value, or false for the
 * activated reply. No state is kept between calls.
 */
#include "ui/main/copy_messages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace CopyMessages {

namespace {

// Compact JSON escapes line breaks inside strings, so the newline added here is the only one and
// marks the end of the message.
QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> object(const QByteArray& line)
{
    // Checked before parsing, so an oversized line costs no parsing. A line of exactly the limit
    // still passes.
    if (line.size() > maxLineLength)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A bare array or other valid JSON that is not an object is no message either.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool hasKeys(const QJsonObject& object, const QStringList& keys)
{
    // Equal counts and every wanted key present together rule out extra keys. This relies on the
    // wanted list having no duplicates.
    if (object.size() != keys.size())
        return false;
    for (const QString& key : keys) {
        if (!object.contains(key))
            return false;
    }
    return true;
}

// A whole number of milliseconds that a double holds exactly.
std::optional<qint64> wholeMilliseconds(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Doubles hold every whole number up to 2^53, a little over 9.0e15, so within this limit the
    // cast is exact and cannot overflow. 1500 passes; 1500.5 fails the floor test.
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

// Absolute, local and already in their plain form: nothing that a shell, a
// URL or a "../" could turn into another file.
bool isPlainAbsolutePath(const QString& path)
{
    // cleanPath works on the text alone, without looking at the disk. "/a/b" comes back unchanged
    // and passes, while "/a/../b", "/a//b" and "/a/" come back different and are refused.
    return path.startsWith(u'/') && !path.contains(QChar(0)) && QDir::cleanPath(path) == path;
}

}  // namespace

QByteArray hello(const qint64 executableDate)
{
    // A JSON value takes the date as a double; readCommand accepts it back only as a whole number
    // within 9.0e15.
    return line({{QStringLiteral("command"), QStringLiteral("hello")},
                 {QStringLiteral("executableDate"), double(executableDate)}});
}

QByteArray quit()
{
    return line({{QStringLiteral("command"), QStringLiteral("quit")}});
}

QByteArray activate(const QStringList& paths)
{
    return line({{QStringLiteral("command"), QStringLiteral("activate")},
                 {QStringLiteral("paths"), QJsonArray::fromStringList(paths)}});
}

std::optional<Command> readCommand(const QByteArray& text)
{
    const std::optional<QJsonObject> message = object(text);
    if (!message)
        return std::nullopt;
    // A missing command gives an undefined value, which equals none of the strings below and so
    // ends in the refusal at the bottom.
    const QJsonValue command = message->value(u"command");
    if (command == QJsonValue(QStringLiteral("hello")) && hasKeys(*message, {QStringLiteral("command"), QStringLiteral("executableDate")})) {
        const std::optional<qint64> date = wholeMilliseconds(message->value(u"executableDate"));
        if (!date)
            return std::nullopt;
        // The kind needs no setting, as a new Command starts out as hello.
        Command hello;
        hello.executableDate = *date;
        return hello;
    }
    if (command == QJsonValue(QStringLiteral("quit")) && hasKeys(*message, {QStringLiteral("command")})) {
        Command request;
        request.kind = Command::Kind::quit;
        return request;
    }
    if (command == QJsonValue(QStringLiteral("activate")) && hasKeys(*message, {QStringLiteral("command"), QStringLiteral("paths")})) {
        const QJsonValue paths = message->value(u"paths");
        if (!paths.isArray())
            return std::nullopt;
        Command activation;
        activation.kind = Command::Kind::activate;
        // One bad path refuses the whole message instead of being left out. An empty array is
        // accepted and gives an activation without files.
        for (const QJsonValue& path : paths.toArray()) {
            if (!path.isString() || !isPlainAbsolutePath(path.toString()))
                return std::nullopt;
            activation.paths << path.toString();
        }
        return activation;
    }
    return std::nullopt;
}

QByteArray launchedReply(const qint64 launched)
{
    return line({{QStringLiteral("launched"), double(launched)}});
}

QByteArray quittingReply(const bool quitting)
{
    return line({{QStringLiteral("quitting"), quitting}});
}

QByteArray activatedReply()
{
    return line({{QStringLiteral("activated"), true}});
}

std::optional<qint64> readLaunched(const QByteArray& text)
{
    const std::optional<QJsonObject> reply = object(text);
    if (!reply || !hasKeys(*reply, {QStringLiteral("launched")}))
        return std::nullopt;
    return wholeMilliseconds(reply->value(u"launched"));
}

std::optional<bool> readQuitting(const QByteArray& text)
{
    const std::optional<QJsonObject> reply = object(text);
    // The type is tested because toBool turns a non-boolean such as 1 into false, which would read
    // as a real answer that the user kept the program.
    if (!reply || !hasKeys(*reply, {QStringLiteral("quitting")}) || !reply->value(u"quitting").isBool())
        return std::nullopt;
    return reply->value(u"quitting").toBool();
}

bool readActivated(const QByteArray& text)
{
    const std::optional<QJsonObject> reply = object(text);
    // A malformed reply and {"activated":false} both give false; the caller cannot tell them
    // apart.
    return reply && hasKeys(*reply, {QStringLiteral("activated")}) && reply->value(u"activated") == QJsonValue(true);
}

}  // namespace CopyMessages
