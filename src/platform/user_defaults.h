#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <mutex>
#include <optional>

// The per-user settings store: one JSON object in a file, so that values keep
// their types (a setting stored as text must not read back as a number or a
// flag). The file is read once; every change is written through at once,
// atomically. Safe to use from any thread.
class UserDefaults {
public:
    explicit UserDefaults(QString filePath);

    // The store of the signed-in user, in the configuration folder.
    static UserDefaults& standard();

    // Undefined when the key is absent.
    QJsonValue value(const QString& key) const;

    // Each of these gives nothing when the key is absent or holds another type.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;

    // A value holding NaN or infinity cannot be stored: it is refused and the
    // store is left as it was.
    bool setValue(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    QString filePath() const { return path_; }

private:
    void write() const;

    const QString path_;
    mutable std::mutex mutex_;
    QJsonObject values_;
};
