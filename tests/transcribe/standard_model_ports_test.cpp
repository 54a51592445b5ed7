#include "transcribe/standard_model_ports.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(PooledModelTasks, WorksOffTheMainThreadAndContinuesOnIt)
{
    PooledModelTasks tasks;
    QThread* workThread = nullptr;
    QThread* continuationThread = nullptr;
    QEventLoop loop;
    tasks.offMain([&]() -> ModelTasks::Continuation {
        workThread = QThread::currentThread();
        return [&] {
            continuationThread = QThread::currentThread();
            loop.quit();
        };
    });
    // A safety net only: the continuation ends the loop long before.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_NE(workThread, nullptr);
    EXPECT_NE(workThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(continuationThread, QCoreApplication::instance()->thread());
}

}  // namespace
