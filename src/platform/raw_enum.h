#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Enumerations that are stored and shown by fixed texts ("bottom", "onVideo")
// keep one table of their cases; the table's order is the order pickers list.
template <typename Enum>
struct RawCase {
    Enum value;
    QStringView text;
};

template <typename Enum, std::size_t N>
QString rawText(const std::array<RawCase<Enum>, N>& cases, Enum value)
{
    for (const RawCase<Enum>& c : cases) {
        if (c.value == value)
            return c.text.toString();
    }
    return {};
}

// Exact and case-sensitive; any other text gives nothing.
template <typename Enum, std::size_t N>
std::optional<Enum> fromRawText(const std::array<RawCase<Enum>, N>& cases, QStringView text)
{
    for (const RawCase<Enum>& c : cases) {
        if (c.text == text)
            return c.value;
    }
    return std::nullopt;
}
