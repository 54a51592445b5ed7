#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The system's reason ("No space left on device") when a line of the ffmpeg
// program's error output says that writing `output` failed; none for every
// other line, such as a decoder's complaint about the source.
std::optional<QString> converterWriteFailure(const QByteArray& line, const QString& output);
