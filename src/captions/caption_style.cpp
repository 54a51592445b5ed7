/*
 * Converts a caption style to and from a JSON object. Reading collects the fields as optionals
 * first and fills a style after the required ones have proved present and well typed, so a caller
 * gets a complete style or nothing. Writing uses the same keys and enumeration tables, so what
 * toJson produces can be read back. Ranges are not checked here: a size of 500 is kept as it is,
 * and drawing limits it later.
 */
#include "captions/caption_style.h"

#include "platform/json.h"

#include <cmath>
#include <limits>

namespace {

template <typename Enum, std::size_t N>
std::optional<Enum> enumValue(const QJsonValue& value, const std::array<RawCase<Enum>, N>& cases)
{
    const std::optional<QString> text = jsonAs<QString>(value);
    return text ? fromRawText(cases, *text) : std::nullopt;
}

// A whole number that fits; 2.0 counts, 2.5 does not.
std::optional<int> integerValue(const QJsonValue& value)
{
    const std::optional<double> number = jsonAs<double>(value);
    // The range test must come before the cast, since converting a double that does not fit an int
    // is undefined. NaN fails the trunc comparison because it differs from itself, and infinity
    // passes that but fails the range.
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min()
        || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

}  // namespace

std::optional<CaptionStyle> CaptionStyle::fromJson(const QJsonValue& json)
{
    if (!json.isObject() || !hasOnlyFiniteNumbers(json))
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto placement = enumValue(o.value(u"placement"), placements);
    const auto background = enumValue(o.value(u"background"), backgrounds);
    const auto font = jsonAs<QString>(o.value(u"font"));
    const auto bold = jsonAs<bool>(o.value(u"bold"));
    const auto size = jsonAs<double>(o.value(u"size"));
    const auto lines = integerValue(o.value(u"lines"));
    const auto align = enumValue(o.value(u"align"), aligns);
    const auto textColor = jsonAs<QString>(o.value(u"textColor"));
    const auto boxColor = jsonAs<QString>(o.value(u"boxColor"));
    const auto boxOpacity = jsonAs<double>(o.value(u"boxOpacity"));
    const auto clearAfter = jsonAs<double>(o.value(u"clearAfter"));
    // These test whether a value was read, not the value itself: `bold` false, size 0 or an empty
    // colour text still passes.
    if (!placement || !background || !font || !bold || !size || !lines || !align || !textColor || !boxColor
        || !boxOpacity || !clearAfter)
        return std::nullopt;

    CaptionStyle style;
    const QJsonValue roll = o.value(u"roll");
    // A missing or null "roll" leaves the field absent, while a text or number there fails the
    // read.
    if (!roll.isUndefined() && !roll.isNull()) {
        if (!roll.isBool())
            return std::nullopt;
        style.roll = roll.toBool();
    }
    style.placement = *placement;
    style.background = *background;
    style.font = *font;
    style.bold = *bold;
    style.size = *size;
    style.lines = *lines;
    style.align = *align;
    style.textColor = *textColor;
    style.boxColor = *boxColor;
    style.boxOpacity = *boxOpacity;
    style.clearAfter = *clearAfter;
    return style;
}

std::optional<QJsonObject> CaptionStyle::toJson() const
{
    QJsonObject object{
        {QStringLiteral("placement"), rawText(placements, placement)},
        {QStringLiteral("background"), rawText(backgrounds, background)},
        {QStringLiteral("font"), font},
        {QStringLiteral("bold"), bold},
        {QStringLiteral("size"), size},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("align"), rawText(aligns, align)},
        {QStringLiteral("textColor"), textColor},
        {QStringLiteral("boxColor"), boxColor},
        {QStringLiteral("boxOpacity"), boxOpacity},
        {QStringLiteral("clearAfter"), clearAfter},
    };
    // Absent and false stay distinct: an unset roll writes no key, a false one writes false, and
    // the defaulted comparison of styles tells them apart.
    if (roll)
        object.insert(QStringLiteral("roll"), *roll);
    // JSON has no form for NaN or infinity, so the finished object is checked once, covering size,
    // opacity and clearing time together.
    if (!hasOnlyFiniteNumbers(object))
        return std::nullopt;
    return object;
}
