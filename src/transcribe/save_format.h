#pragma once

#include <QString>

#include <array>
#include <optional>

// The transcript file kinds, identified by their raw texts.
enum class SaveFormat { txt, srt, ass };

inline constexpr std::array<SaveFormat, 3> allSaveFormats{SaveFormat::txt, SaveFormat::srt, SaveFormat::ass};

QString rawValue(SaveFormat format);
// Only an exact, case-sensitive match of a raw text gives a format.
std::optional<SaveFormat> saveFormat(const QString& raw);
