#pragma once

#include "ui/kit/stored_setting.h"

// A yes-or-no setting of the user-defaults store.
class BoolSetting : public StoredSetting {
    Q_OBJECT

public:
    BoolSetting(QString key, bool fallback, UserDefaults& defaults, QObject* parent = nullptr);

    // The stored value, the fallback when the key is absent or no flag.
    bool value() const { return value_; }
    void setValue(bool value) { store(value); }

private:
    bool reload() override;

    const bool fallback_;
    bool value_;
};
