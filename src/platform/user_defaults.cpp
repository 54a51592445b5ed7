/*
 * Keeps the settings object in memory and answers reads from there. A change updates that object
 * and rewrites the whole file before the mutex is released, so memory and file change in the same
 * order.
 */
#include "platform/user_defaults.h"

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtDebug>

namespace {

QJsonObject readObject(const QString& path)
{
    QFile file(path);
    // A file that can't be opened, as on a first start, gives an empty store without a warning.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Unparsable text and JSON whose top level isn't an object both end here; the next change then
    // overwrites that file.
    if (!document.isObject()) {
        qWarning("Settings in %s are unreadable and start afresh: %s", qPrintable(path),
                 qPrintable(error.errorString()));
        return {};
    }
    return document.object();
}

}  // namespace

// values_ is read through path_, which works because path_ is declared first and so initialized
// first.
UserDefaults::UserDefaults(QString filePath)
    : path_(std::move(filePath)), values_(readObject(path_))
{
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(Folders::appConfig() + QStringLiteral("/defaults.json"));
    return defaults;
}

QJsonValue UserDefaults::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_.value(key);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    // value() takes the lock itself; the mutex isn't recursive, so the typed getters must not hold
    // it.
    return jsonAs<bool>(value(key));
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    return jsonAs<double>(value(key));
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return jsonAs<QString>(value(key));
}

bool UserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    if (!hasOnlyFiniteNumbers(value))
        return false;
    std::lock_guard lock(mutex_);
    values_.insert(key, value);
    // A failed save is only logged: the new value stays in memory and true is still returned.
    write();
    return true;
}

void UserDefaults::remove(const QString& key)
{
    std::lock_guard lock(mutex_);
    // Removing an absent key leaves the file unwritten.
    if (!values_.contains(key))
        return;
    values_.remove(key);
    write();
}

// Called with the lock held, so that concurrent changes reach the file in order.
void UserDefaults::write() const
{
    // The folder may not exist before the first save.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (const std::optional<QString> failure
        = writeFileAtomically(path_, QJsonDocument(values_).toJson(QJsonDocument::Indented)))
        qWarning("Settings could not be saved to %s: %s", qPrintable(path_), qPrintable(*failure));
}
