/*
 * Checks a queue that runs its tasks one after another on a thread of its own. Tasks are handed
 * over with async or after, while sync waits until its task has run. The tests read results back
 * on the main thread behind such a wait, a mutex or an atomic.
 */
#include "platform/serial_queue.h"

#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SerialQueueTest, RunsTasksInOrderOnOneThreadOfItsOwn)
{
    const SerialQueue queue(QStringLiteral("test.order"));
    QList<int> order;
    QSet<QThread*> threads;
    QString threadName;
    for (int i = 0; i < 100; ++i) {
        queue.async([&, i] {
            order.append(i);
            threads.insert(QThread::currentThread());
            threadName = QThread::currentThread()->objectName();
        });
    }
    // The empty task queues behind the hundred others. Once sync returns they have all run, and
    // their unguarded results can be read here.
    queue.sync([] {});

    QList<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    ASSERT_EQ(threads.size(), 1);
    EXPECT_NE(*threads.begin(), QThread::currentThread());
    EXPECT_EQ(threadName, QStringLiteral("test.order"));
}

TEST(SerialQueueTest, DelayedTasksRunWhenTheyFallDue)
{
    const SerialQueue queue(QStringLiteral("test.delays"));
    std::mutex mutex;
    QStringList order;
    const auto note = [&](const char* name) {
        return [&, name] {
            // The main thread reads the list while the worker may still be adding to it.
            std::lock_guard lock(mutex);
            order.append(QString::fromLatin1(name));
        };
    };
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration lateAfter{};
    // The longest delay is handed over first, so the expected order can only come from the due
    // times, not from the order of the calls.
    queue.after(60ms, [&, late = note("late")] {
        lateAfter = std::chrono::steady_clock::now() - start;
        late();
    });
    queue.after(20ms, note("early"));
    queue.async(note("now"));

    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard lock(mutex);
        return order.size() == 3;
    }));
    EXPECT_EQ(order, (QStringList{"now", "early", "late"}));
    EXPECT_GE(lateAfter, 60ms);
}

TEST(SerialQueueTest, SyncOnTheQueueItselfRunsAtOnce)
{
    const SerialQueue queue(QStringLiteral("test.sync"));
    bool ran = false;
    // The inner call is already on the queue's thread. If it queued its task and waited, it would
    // wait for the very task it is in.
    queue.sync([&] { queue.sync([&] { ran = true; }); });
    EXPECT_TRUE(ran);
}

TEST(SerialQueueTest, QueueReleasedByItsOwnTaskWindsDown)
{
    auto queue = std::make_shared<SerialQueue>(QStringLiteral("test.self"));
    QSemaphore released;
    QPointer<QThread> thread;
    std::atomic<bool> ran = false;
    queue->async([&, queue]() mutable {
        // Holds the task back until the test has given up its own share. Otherwise the reset below
        // might not be the last one.
        released.acquire();
        thread = QThread::currentThread();
        ran = true;
        // The queue's destructor therefore runs on the queue's own thread, where waiting for that
        // thread to end would never finish.
        queue.reset();  // the last owner
    });
    queue.reset();
    released.release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.load(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); })) << "the thread object is deleted once it ends";
}

}  // namespace
