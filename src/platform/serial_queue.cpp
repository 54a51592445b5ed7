#include "platform/serial_queue.h"

#include <QObject>
#include <QThread>
#include <QTimer>

SerialQueue::SerialQueue(const QString& name)
    : thread_(new QThread), context_(new QObject)
{
    thread_->setObjectName(name);  // also names the system thread, for debuggers
    context_->moveToThread(thread_);
    // The context and every Qt object parented to it die on their own thread.
    QObject::connect(thread_, &QThread::finished, context_, [context = context_] { delete context; },
                     Qt::DirectConnection);
    thread_->start();
}

SerialQueue::~SerialQueue()
{
    thread_->quit();
    if (isCurrent()) {
        // A thread cannot wait for itself: it ends after the running task,
        // and its creator's event loop deletes the thread object afterwards.
        QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
        return;
    }
    thread_->wait();
    delete thread_;
}

QString SerialQueue::name() const
{
    return thread_->objectName();
}

void SerialQueue::async(std::function<void()> task) const
{
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

void SerialQueue::after(std::chrono::milliseconds delay, std::function<void()> task) const
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point due = Clock::now() + delay;
    async([context = context_, due, task = std::move(task)]() mutable {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        QTimer::singleShot(std::max(left, std::chrono::milliseconds(0)), Qt::PreciseTimer, context,
                           std::move(task));
    });
}

void SerialQueue::sync(const std::function<void()>& task) const
{
    if (isCurrent()) {
        task();
        return;
    }
    QMetaObject::invokeMethod(context_, [&task] { task(); }, Qt::BlockingQueuedConnection);
}

bool SerialQueue::isCurrent() const
{
    return QThread::currentThread() == thread_;
}
