#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes the bytes into a temporary file beside `path` that then takes the
// place of `path`, so that nobody ever reads the file half-written and a
// failed write leaves the old file as it was. Nothing on success, else why
// the file could not be written, in the system's words.
// The temporary file is named after the target, ".talk.srt.k3x9q1.tmp", its
// name cut short where the folder's limit on name lengths requires. Leftovers
// of that target's earlier writes that a killed process left are removed
// after a successful write.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

// Removes the temporary files of this writer that a process left behind when
// it was killed in the middle of a write: those beside the file named
// `name` in the folder, or every one of the folder when `name` is empty (for
// folders only this program writes into). A temporary file whose writer is
// still running is locked by it, and kept.
void removeStaleTemporaries(const QString& folder, const QString& name = {});
