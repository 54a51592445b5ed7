/*
 * Keeps the stored number in memory; reload() reads it again and returns true only when it
 * differs.
 */
#include "ui/kit/number_setting.h"

#include "platform/user_defaults.h"

// The parameter `key` has been moved from by the time value_ is read, hence this->key().
NumberSetting::NumberSetting(QString key, double fallback, UserDefaults& defaults, QObject* parent)
    : StoredSetting(std::move(key), defaults, parent)
    , fallback_(fallback)
    , value_(defaults.doubleValue(this->key()).value_or(fallback))
{
}

bool NumberSetting::reload()
{
    const double value = defaults().doubleValue(key()).value_or(fallback_);
    if (value == value_)
        return false;
    value_ = value;
    return true;
}
