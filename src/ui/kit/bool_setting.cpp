#include "ui/kit/bool_setting.h"

#include "platform/user_defaults.h"

#include <algorithm>
#include <vector>

namespace {

// Every setting alive, so that a write reaches the others of its key.
std::vector<BoolSetting*>& settings()
{
    static std::vector<BoolSetting*> all;
    return all;
}

}  // namespace

BoolSetting::BoolSetting(QString key, bool fallback, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , key_(std::move(key))
    , fallback_(fallback)
    , defaults_(defaults)
    , value_(defaults.boolValue(key_).value_or(fallback))
{
    settings().push_back(this);
}

BoolSetting::~BoolSetting()
{
    std::erase(settings(), this);
}

void BoolSetting::setValue(bool value)
{
    defaults_.setValue(key_, value);
    // A copy: a reaction may make or drop settings.
    const std::vector<BoolSetting*> all = settings();
    for (BoolSetting* setting : all) {
        const bool alive = std::find(settings().begin(), settings().end(), setting) != settings().end();
        if (alive && setting->key_ == key_ && &setting->defaults_ == &defaults_)
            setting->reload();
    }
}

void BoolSetting::reload()
{
    const bool value = defaults_.boolValue(key_).value_or(fallback_);
    if (value == value_)
        return;
    value_ = value;
    emit changed();
}
