/*
 * Reads and stores the user's caption defaults in UserDefaults, without keeping a copy here; where
 * nothing is stored, the position is bottom, lines at once is on and the height is absent.
 */
#include "captions/captions.h"

#include "platform/user_defaults.h"

namespace {

const QString positionKey = QStringLiteral("captionsPosition");
const QString onTopKey = QStringLiteral("captionsOnTop");  // older setting, read only
const QString heightKey = QStringLiteral("captionsHeight");

}  // namespace

Captions::Position Captions::defaultPosition()
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (const std::optional<QString> raw = defaults.stringValue(positionKey)) {
        // A stored name that is not known falls through to the older setting instead of failing,
        // unlike in a saved document.
        if (const std::optional<Position> position = fromRawText(positions, *raw))
            return *position;
    }
    return defaults.boolValue(onTopKey).value_or(false) ? Position::top : Position::bottom;
}

std::optional<double> Captions::defaultHeight()
{
    return UserDefaults::standard().doubleValue(heightKey);
}

void Captions::saveDefaultPosition(Position position)
{
    UserDefaults::standard().setValue(positionKey, rawText(positions, position));
}

void Captions::saveDefaultHeight(const std::optional<double> height)
{
    UserDefaults& defaults = UserDefaults::standard();
    // Having no height is stored by removing the key, so that defaultHeight() finds nothing again.
    if (height)
        defaults.setValue(heightKey, *height);
    else
        defaults.remove(heightKey);
}

bool Captions::linesAtOnceSetting()
{
    return UserDefaults::standard().boolValue(linesAtOnceKey()).value_or(true);
}

QString Captions::linesAtOnceKey()
{
    return QStringLiteral("linesAtOnce");
}
