/*
 * Maps formats to raw texts and back; the way back tries the forward mapping on each listed
 * format, so each text is spelled once.
 */
#include "transcribe/save_format.h"

QString rawValue(const SaveFormat format)
{
    switch (format) {
    case SaveFormat::txt:
        return QStringLiteral("txt");
    case SaveFormat::srt:
        return QStringLiteral("srt");
    case SaveFormat::ass:
        return QStringLiteral("ass");
    }
    return {};
}

std::optional<SaveFormat> saveFormat(const QString& raw)
{
    for (const SaveFormat format : allSaveFormats)
        if (rawValue(format) == raw)
            return format;
    return std::nullopt;
}
