/*
 * Tests two things: that PooledModelTasks runs work away from the main thread and its continuation
 * back on it, and that an AppModel hands out the account and update checker it was built with. The
 * first test keeps the main thread in a local event loop until the continuation ends it. The
 * second compares addresses, so a model that gave out some other object of the same type would
 * fail.
 */
#include "transcribe/standard_model_ports.h"

#include "app_model_fakes.h"
#include "service/account.h"
#include "service/token_store.h"
#include "service/updates.h"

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
    // Both lambdas write to locals of the test by reference, so the test has to stay inside
    // loop.exec() until the continuation has run.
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
    // If the timer ended the loop instead, continuationThread would still be null and this check
    // would fail, so a timeout can't pass for success.
    EXPECT_EQ(continuationThread, QCoreApplication::instance()->thread());
}

// The screens follow the very account and update checker that the model
// works with; a model made with stand-ins has none to give.
TEST(StandardModelPorts, TheModelGivesTheScreensItsAccountAndUpdateChecker)
{
    AppModelFixture withStandIns;
    EXPECT_EQ(withStandIns.model->account(), nullptr);
    EXPECT_EQ(withStandIns.model->updates(), nullptr);

    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    auto account = std::make_unique<Account>(ServiceConfig{.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1/"))},
                                             TokenStore::inMemory(), defaults);
    auto updates = std::make_unique<Updates>(defaults);
    // The plain pointers are taken before the moves below, after which the two unique_ptrs no
    // longer hold the objects.
    Account* const theAccount = account.get();
    Updates* const theUpdates = updates.get();
    auto accountAccess = std::make_unique<AccountAccess>(std::move(account));
    // The account already belongs to accountAccess here, so the reference comes from theAccount
    // and not from the moved-from account.
    auto updatesAccess = std::make_unique<UpdatesAccess>(std::move(updates), *theAccount);
    const AppModel model(AppModel::Ports{.engine = std::make_unique<FakeEngine>(),
                                         .account = std::move(accountAccess),
                                         .updates = std::move(updatesAccess),
                                         .media = std::make_shared<FakeMedia>(),
                                         .dialogs = std::make_unique<FakeDialogs>(),
                                         .tasks = std::make_unique<ManualTasks>(),
                                         .system = std::make_unique<FakeSystem>()},
                         defaults);
    EXPECT_EQ(model.account(), theAccount);
    EXPECT_EQ(model.updates(), theUpdates);
}

}  // namespace
