#include "media/converter_write_failure.h"

#include <QSet>

#include <cerrno>
#include <cstring>

namespace {

// The untranslated texts, as ffmpeg prints them: it never sets a locale.
const QSet<QString>& systemErrorTexts()
{
    static const QSet<QString> texts = [] {
        QSet<QString> all;
        for (int error = 1; error <= EHWPOISON; ++error) {
            if (const char* text = strerrordesc_np(error))
                all.insert(QString::fromUtf8(text));
        }
        return all;
    }();
    return texts;
}

}  // namespace

std::optional<QString> converterWriteFailure(const QByteArray& line, const QString& output)
{
    // "av_interleaved_write_frame(): No space left on device",
    // "Error writing trailer of file:<output>: File too large",
    // "file:<output>: Read-only file system".
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.contains(output) && !text.contains(QStringLiteral("writ"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype separator = text.lastIndexOf(QStringLiteral(": "));
    if (separator < 0)
        return std::nullopt;
    const QString reason = text.mid(separator + 2);
    if (!systemErrorTexts().contains(reason))
        return std::nullopt;
    return reason;
}
