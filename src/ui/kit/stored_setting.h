#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class UserDefaults;

// A setting of the user-defaults store that screens observe: a change
// written through any setting of the same key and store shows in all of
// them at once, so a screen follows what another window changed. Main
// thread only.
class StoredSetting : public QObject {
    Q_OBJECT

public:
    ~StoredSetting() override;

signals:
    void changed();

protected:
    StoredSetting(QString key, UserDefaults& defaults, QObject* parent);

    const QString& key() const { return key_; }
    UserDefaults& defaults() const { return defaults_; }
    // Stores the value; every setting of the key reports a real change.
    void store(const QJsonValue& value);
    // Reads the stored value again; whether it changed.
    virtual bool reload() = 0;

private:
    const QString key_;
    UserDefaults& defaults_;
};
