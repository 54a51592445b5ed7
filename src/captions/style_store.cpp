/*
 * Keeps the current style in memory and mirrors it to the user defaults as JSON, loading it once
 * at construction and saving it on each assignment.
 */
#include "captions/style_store.h"

#include "platform/user_defaults.h"

namespace {

const QString styleKey = QStringLiteral("captionStyle");

}  // namespace

StyleStore::StyleStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), style_(load(defaults))
{
}

StyleStore& StyleStore::shared()
{
    static StyleStore store(UserDefaults::standard());
    return store;
}

void StyleStore::setStyle(const CaptionStyle& style)
{
    // Must be compared before the assignment, which makes both equal. The signal comes last, so
    // receivers already read the new style.
    const bool changed = !(style == style_);
    style_ = style;
    save(style_, defaults_);
    if (changed)
        emit styleChanged();
}

CaptionStyle StyleStore::load(const UserDefaults& defaults)
{
    return CaptionStyle::fromJson(defaults.value(styleKey)).value_or(CaptionStyle());
}

void StyleStore::save(const CaptionStyle& style, UserDefaults& defaults)
{
    // Removing the key keeps an earlier saved style from returning at the next load.
    if (const std::optional<QJsonObject> json = style.toJson())
        defaults.setValue(styleKey, *json);
    else
        defaults.remove(styleKey);
}
