#pragma once

#include <QString>

#include <chrono>
#include <functional>

class QObject;
class QThread;

// A named serial queue: one thread of its own that runs tasks one after the
// other in the order they were queued. The thread runs a Qt event loop, so
// Qt objects made inside a task (sockets, timers) live on it and deliver
// their signals there; `context()` is an object on that thread to parent
// them to or to aim timers at.
//
// Tasks still queued when the queue is destroyed are dropped. A queue may be
// destroyed from one of its own tasks (the last owner let go there): its
// thread then ends after that task and cleans up after itself.
class SerialQueue {
public:
    explicit SerialQueue(const QString& name);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    QString name() const;

    // Queues the task and returns at once.
    void async(std::function<void()> task) const;

    // Runs the task on the queue once the delay has passed, counted from
    // this call; a task queued earlier that is still running delays it more.
    void after(std::chrono::milliseconds delay, std::function<void()> task) const;

    // Runs the task on the queue and waits for it; on the queue itself it
    // runs at once, so a task may call it without deadlocking.
    void sync(const std::function<void()>& task) const;

    // Whether the caller runs on this queue.
    bool isCurrent() const;

    QObject* context() const { return context_; }

private:
    QThread* thread_;
    QObject* context_;
};
