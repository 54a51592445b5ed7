#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// The messages between a newly started copy of the program and the copy
// already running, one JSON object per line over the user's local socket.
// Both sides read them strictly: a line that is not exactly one of these
// shapes is ignored.
//
//   new → running: {"command":"hello","executableDate":<ms>}  → {"launched":<ms>}
//                  {"command":"quit"}                          → {"quitting":<bool>}
//                  {"command":"activate","paths":[<absolute local paths>]} → {"activated":true}
//
// The "quitting" reply comes once the running copy has settled, which may
// take as long as its user takes to answer its quit question: false when
// the user kept it, and the new copy then hands its files over instead.
namespace CopyMessages {

// A line may not be longer than this; a longer one ends the connection.
inline constexpr qsizetype maxLineLength = 256 * 1024;

struct Command {
    enum class Kind { hello, quit, activate };
    Kind kind = Kind::hello;
    qint64 executableDate = 0;  // ms since the epoch, for hello
    QStringList paths;          // for activate
};

QByteArray hello(qint64 executableDate);
QByteArray quit();
QByteArray activate(const QStringList& paths);
std::optional<Command> readCommand(const QByteArray& line);

QByteArray launchedReply(qint64 launched);
QByteArray quittingReply(bool quitting);
QByteArray activatedReply();
std::optional<qint64> readLaunched(const QByteArray& line);
std::optional<bool> readQuitting(const QByteArray& line);
bool readActivated(const QByteArray& line);

}  // namespace CopyMessages
