#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes the bytes into a temporary file beside `path` that then takes the
// place of `path`, so that nobody ever reads the file half-written and a
// failed write leaves the old file as it was. Nothing on success, else why
// the file could not be written, in the system's words.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);
