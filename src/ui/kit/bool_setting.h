#pragma once

#include <QObject>
#include <QString>

class UserDefaults;

// A yes-or-no setting of the user-defaults store that screens observe: a
// change written through any setting of the same key and store shows in all
// of them at once. Main thread only.
class BoolSetting : public QObject {
    Q_OBJECT

public:
    BoolSetting(QString key, bool fallback, UserDefaults& defaults, QObject* parent = nullptr);
    ~BoolSetting() override;

    // The stored value, the fallback when the key is absent or no flag.
    bool value() const { return value_; }
    // Stores the value; every setting of the key reports a real change.
    void setValue(bool value);

signals:
    void changed();

private:
    void reload();

    const QString key_;
    const bool fallback_;
    UserDefaults& defaults_;
    bool value_;
};
