// The account changes while the application transcribes or waits to: the
// user signs out, or a status check finds the account blocked or signed out
// by the service. Real engine, real account, the stand-in service over
// loopback.

#include "e2e/transcription_stack.h"
#include "support/qt_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QString signInToStart = QStringLiteral("Sign in to start.");

QString video(const char* name)
{
    return QStringLiteral(KELVO_E2E_VIDEOS "/") + QString::fromLatin1(name);
}

// The account's status is checked often during a run.
AppModelTiming checkingOften()
{
    AppModelTiming timing = TranscriptionStack::quickTiming();
    timing.usageInterval = std::chrono::milliseconds(300);
    return timing;
}

void blockAtTheService(TranscriptionStack& stack)
{
    const QJsonObject reply{{QStringLiteral("ok"), false},
                            {QStringLiteral("reason"), QStringLiteral("limit")},
                            {QStringLiteral("error"), QStringLiteral("Your captioning time is used up.")}};
    stack.api->script(QStringLiteral("account"),
                      {.status = 403, .body = QJsonDocument(reply).toJson(QJsonDocument::Compact), .times = 100});
}

// As a password change elsewhere does: the token is no longer good.
void signOutAtTheService(TranscriptionStack& stack)
{
    stack.api->store().revoke(*stack.model->account()->storedToken());
}

struct Change {
    const char* name;
    std::function<void(TranscriptionStack&)> make;
    // The account's status is asked for by the run's regular check, or by
    // the user ("Try again" on the blocked card) while nothing runs.
    bool duringARun;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class AnAccountThatCantBeUsed : public testing::TestWithParam<Change> {};

TEST_P(AnAccountThatCantBeUsed, StopsTheRunAndTheEngine)
{
    const Change& c = GetParam();
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH, {}, checkingOften());
    ASSERT_TRUE(stack.listening);
    ASSERT_TRUE(stack.openAndGetReady(video("long.mp4")));
    AppModel& model = *stack.model;
    if (c.duringARun) {
        model.start();
        ASSERT_TRUE(stack.waitFor([&] { return !stack.service.events(ServiceEvent::Kind::movement).isEmpty(); }));
        c.make(stack);
        ASSERT_TRUE(stack.waitFor([&] { return !isActive(model.run()); }));
        EXPECT_EQ(model.run(), RunState::stopped);
    } else {
        c.make(stack);
        model.refreshAccount();
        ASSERT_TRUE(stack.waitFor([&] { return model.account()->state().kind != AccountState::Kind::signedIn; }));
    }
    EXPECT_TRUE(stack.waitFor([&] { return !stack.engine->isRunning() && stack.service.openSessions() == 0; }));
    EXPECT_FALSE(model.modelReady());
    EXPECT_EQ(model.engine(), EngineDisplay::off);
    // Whatever the run's end still had to say, the status stays with the account.
    QTest::qWait(300);
    EXPECT_EQ(model.status(), signInToStart) << stack.statuses.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AnAccountThatCantBeUsed,
    testing::Values(Change{"signedOutByTheUser", [](TranscriptionStack& s) { s.model->signOut(); }, true},
                    Change{"blockedDuringARun", blockAtTheService, true},
                    Change{"signedOutByTheServiceDuringARun", signOutAtTheService, true},
                    Change{"blockedWhileReady", blockAtTheService, false},
                    Change{"signedOutByTheServiceWhileReady", signOutAtTheService, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
