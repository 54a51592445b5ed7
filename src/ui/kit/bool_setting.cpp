/*
 * Caches the stored flag, so value() needs no store lookup; reload() refreshes it and reports
 * whether it differs.
 */
#include "ui/kit/bool_setting.h"

#include "platform/user_defaults.h"

// The key parameter is already moved from here, hence this->key().
BoolSetting::BoolSetting(QString key, bool fallback, UserDefaults& defaults, QObject* parent)
    : StoredSetting(std::move(key), defaults, parent)
    , fallback_(fallback)
    , value_(defaults.boolValue(this->key()).value_or(fallback))
{
}

bool BoolSetting::reload()
{
    const bool value = defaults().boolValue(key()).value_or(fallback_);
    if (value == value_)
        return false;
    value_ = value;
    return true;
}
