#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QLocalServer;
class QLocalSocket;

struct SingleCopyTiming {
    std::chrono::milliseconds wait{8000};  // for an answer, and for a quitting copy to end
    std::chrono::milliseconds slice{200};  // between looks at the lock
};

// Keeps one running copy of the program per user: a lock file in the
// user's runtime folder says which copy runs, and a local socket beside it,
// open to this user only, lets a newly started copy talk to it (see
// copy_messages.h).
//
// A new copy whose executable changed after the running copy started (a
// rebuild, a reinstall) asks it to quit and waits for it; otherwise it
// hands its files to the running copy, which comes forward, and ends. The
// running copy is forced to end only when it does not answer; one that is
// asking its own user about unsaved work stays, and the new copy ends.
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

    // Whether this copy goes on starting; false: it has handed over and
    // should end with status 0 without showing a window.
    bool claim(qint64 executableDate, const QStringList& files);

    // Answers the running copy's "quit": true when it is quitting, false
    // while it asks its user. Set before the event loop runs.
    std::function<bool()> onQuit;
    // Files handed over by a new copy, on a later turn of the event loop.
    std::function<void(const QStringList& paths)> onActivate;

    // Lets a new copy take over at once (the process is about to end).
    void release();

private:
    bool listen();
    bool takeOver(qint64 pid);
    bool waitForLock(std::chrono::milliseconds limit);
    void serve(QLocalSocket* socket);
    void answer(QLocalSocket* socket, const QByteArray& line);

    const QString socketPath_;
    const qint64 launched_;
    const Timing timing_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};
