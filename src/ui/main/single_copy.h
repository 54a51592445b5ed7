#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

struct SingleCopyTiming {
    std::chrono::milliseconds wait{8000};  // for an answer
    std::chrono::milliseconds slice{200};  // between looks at the lock

    // The program's own: KELVO_COPY_WAIT_MS shortens the wait for tests that
    // start real copies.
    static SingleCopyTiming standard();
};

// Keeps one running copy of the program per user: a lock file in the
// user's runtime folder says which copy runs, and a local socket beside it,
// open to this user only, lets a newly started copy talk to it (see
// copy_messages.h).
//
// A new copy whose executable changed after the running copy started (a
// rebuild, a reinstall) asks it to quit and waits until it has gone, however
// long its user takes to answer its own quit question; when that user keeps
// it, the new copy hands its files over and ends. Otherwise the new copy
// hands its files to the running copy, which comes forward, and ends. No
// copy ever ends another: one that does not answer may be busy or stopped in
// a debugger, and may hold unsaved work; the new copy says so and ends.
class SingleCopy : public QObject {
    Q_OBJECT

public:
    using Timing = SingleCopyTiming;

    // The lock and socket in $XDG_RUNTIME_DIR (Qt's runtime folder when unset).
    static QString runtimeFolder();
    // The time this program's executable file last changed, in ms since the
    // epoch; 0 (the distant past) when it can't be read.
    static qint64 executableDate();

    SingleCopy(const QString& folder, qint64 launched, Timing timing = {});
    ~SingleCopy() override;

    // Whether this copy goes on starting; false: it has handed over, or
    // failed to (see failure()), and should end with status 0 without
    // showing its main window.
    bool claim(qint64 executableDate, const QStringList& files);

    // What the user is told when this copy ends without having handed its
    // files over: the running copy isn't answering, or didn't quit when
    // asked. It names the files that weren't passed on.
    struct Failure {
        QString message;
        QString informative;
    };
    const std::optional<Failure>& failure() const { return failure_; }

    // Settles the running copy's "quit": calls `answer` (now or later) with
    // true when it quits, false when its user keeps it. Set before the event
    // loop runs.
    std::function<void(std::function<void(bool quitting)> answer)> onQuit;
    // Files handed over by a new copy, on a later turn of the event loop.
    std::function<void(const QStringList& paths)> onActivate;

    // Lets a new copy take over at once (the process is about to end).
    void release();

private:
    bool listen();
    bool makeWay(QLocalSocket& running, qint64 pid, qint64 executableDate, const QStringList& files);
    // How the wait for the lock of the copy of process `holder` ended: the
    // lock is this copy's, another copy took it first, or time ran out.
    enum class Wait { locked, taken, held };
    Wait waitForLock(qint64 holder, std::optional<std::chrono::milliseconds> limit);
    void serve(QLocalSocket* socket);
    void answer(QLocalSocket* socket, const QByteArray& line);

    const QString socketPath_;
    const qint64 launched_;
    const Timing timing_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    std::optional<Failure> failure_;
};
