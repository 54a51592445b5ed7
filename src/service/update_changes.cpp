#include "service/update_changes.h"

#include "platform/json.h"
#include "platform/numbers.h"

#include <cmath>

namespace {

// The texts under the key, or none when it holds anything but a list of texts.
QStringList textsIn(const QJsonObject& object, QStringView key)
{
    const std::optional<QJsonArray> array = jsonAs<QJsonArray>(object.value(key));
    if (!array)
        return {};
    QStringList texts;
    for (const QJsonValue& value : *array) {
        if (!value.isString())
            return {};
        texts.append(value.toString());
    }
    return texts;
}

// Seconds since 1970 in UTC. A number so far out that its milliseconds
// don't fit a 64-bit count is no date either.
std::optional<QDateTime> dateIn(const QJsonObject& object, QStringView key)
{
    constexpr double farthest = 1e15;
    const std::optional<double> seconds = jsonAs<double>(object.value(key));
    if (!seconds || std::abs(*seconds) > farthest)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(roundedToInteger(*seconds * 1000), Qt::UTC);
}

}  // namespace

std::optional<UpdateChanges> UpdateChanges::parse(const QJsonObject& object)
{
    const std::optional<QString> version = jsonAs<QString>(object.value(u"version"));
    if (!version)
        return std::nullopt;
    return UpdateChanges{.version = *version,
                         .published = dateIn(object, u"published"),
                         .added = textsIn(object, u"added"),
                         .changed = textsIn(object, u"changed"),
                         .fixed = textsIn(object, u"fixed"),
                         .removed = textsIn(object, u"removed")};
}

QList<QPair<QString, QStringList>> UpdateChanges::sections() const
{
    QList<QPair<QString, QStringList>> sections;
    const auto add = [&](const char* title, const QStringList& items) {
        if (!items.isEmpty())
            sections.append({QString::fromLatin1(title), items});
    };
    add("New", added);
    add("Changed", changed);
    add("Fixed", fixed);
    add("Removed", removed);
    return sections;
}
