#include "ui/kit/stored_setting.h"

#include "platform/user_defaults.h"

#include <algorithm>
#include <vector>

namespace {

// Every setting alive, so that a write reaches the others of its key.
std::vector<StoredSetting*>& settings()
{
    static std::vector<StoredSetting*> all;
    return all;
}

}  // namespace

StoredSetting::StoredSetting(QString key, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , key_(std::move(key))
    , defaults_(defaults)
{
    settings().push_back(this);
}

StoredSetting::~StoredSetting()
{
    std::erase(settings(), this);
}

void StoredSetting::store(const QJsonValue& value)
{
    defaults_.setValue(key_, value);
    // A copy: a reaction may make or drop settings.
    const std::vector<StoredSetting*> all = settings();
    for (StoredSetting* setting : all) {
        const bool alive = std::find(settings().begin(), settings().end(), setting) != settings().end();
        if (alive && setting->key_ == key_ && &setting->defaults_ == &defaults_ && setting->reload())
            emit setting->changed();
    }
}
