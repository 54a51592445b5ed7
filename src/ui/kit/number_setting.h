#pragma once

#include "ui/kit/stored_setting.h"

// A number setting of the user-defaults store.
class NumberSetting : public StoredSetting {
    Q_OBJECT

public:
    NumberSetting(QString key, double fallback, UserDefaults& defaults, QObject* parent = nullptr);

    // The stored value, the fallback when the key is absent or no number.
    double value() const { return value_; }
    void setValue(double value) { store(value); }

private:
    bool reload() override;

    const double fallback_;
    double value_;
};
