/*
 * Drives the app model through its setters and actions and checks what it then shows: engine
 * display, status text, settings, signals, signer names, save formats and update checks. Each
 * table row gets an AppModelFixture of its own, so no state passes between rows. The fixture's
 * fakes supply the model's answers and record its calls, and a callback they hold runs when the
 * test calls it, which lets a test act while a request is open. In the tables, &c - cases prints
 * the index of the failing row.
 */
#include "app_model_fakes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Kind = AccountState::Kind;

AccountState accountOf(const Kind kind)
{
    return AccountState{kind, {}};
}

TEST(AppModelEngine, ShowsTheFirstMatchingRow)
{
    struct Case {
        RunState run;
        bool warming, ready, connected, lost;
        EngineDisplay expected;
    };
    // Rows give several conditions at once to pin which wins. In the fourth, a finishing run
    // without a connection shows reconnecting although warming is set; in the fifth, paused beats
    // warming. The eighth is finished, ready and connected, yet the lost flag gives offline. In
    // the last, a ready model that is not connected still counts as warming.
    const Case cases[] = {
        {RunState::running, false, true, true, false, EngineDisplay::transcribing},
        {RunState::finishing, false, true, true, false, EngineDisplay::transcribing},
        {RunState::running, false, true, false, true, EngineDisplay::reconnecting},
        {RunState::finishing, true, false, false, false, EngineDisplay::reconnecting},
        {RunState::paused, true, true, true, false, EngineDisplay::paused},
        {RunState::idle, true, true, true, false, EngineDisplay::warming},
        {RunState::idle, false, false, true, false, EngineDisplay::off},
        {RunState::finished, false, true, true, true, EngineDisplay::offline},
        {RunState::stopped, false, true, true, false, EngineDisplay::ready},
        {RunState::idle, false, true, false, false, EngineDisplay::warming},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.model->setRun(c.run);
        f.model->setWarming(c.warming);
        f.model->setModelReady(c.ready);
        f.model->setConnected(c.connected);
        f.model->setConnectionLost(c.lost);
        EXPECT_EQ(f.model->engine(), c.expected) << &c - cases;
    }
}

TEST(AppModelStatus, IdleStatusFollowsTheFirstMatchingRule)
{
    const QString before = QStringLiteral("before");
    struct Case {
        // The defaults describe a signed-in, idle model with a video and a ready engine. A row
        // names just what differs, so the row that sets nothing but an empty expected text shows
        // that this plain state clears the status.
        bool warming = false;
        bool quitting = false;
        Kind account = Kind::signedIn;
        RunState run = RunState::idle;
        bool video = true;
        bool transcript = false;
        bool ready = true;
        QString expected;
    };
    // Expecting before means that refreshStatus leaves the text alone. The first three rows also
    // lack a video, so they show that warming, quitting and a pending account are weighed ahead of
    // the request to choose one.
    const Case cases[] = {
        {.warming = true, .video = false, .expected = before},
        {.quitting = true, .video = false, .expected = before},
        {.account = Kind::pending, .video = false, .expected = before},
        {.run = RunState::running, .expected = before},
        {.run = RunState::paused, .expected = before},
        {.run = RunState::finishing, .expected = before},
        {.video = false, .expected = QStringLiteral("Choose a video of someone signing.")},
        {.run = RunState::finished, .expected = QStringLiteral("Done. Save the transcript.")},
        {.run = RunState::stopped, .transcript = true,
         .expected = QStringLiteral("Stopped. Save the transcript, or start again.")},
        {.run = RunState::stopped, .expected = QStringLiteral("Stopped.")},
        {.expected = QString()},
        {.ready = false, .expected = before},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        if (c.video)
            f.openLoaded();
        // Text is ignored without an active run, so the run must be running before receiveText;
        // the row's own state is set afterwards.
        f.model->setRun(RunState::running);
        if (c.transcript)
            f.model->receiveText(QStringLiteral("Hello"), QString());
        f.model->setRun(c.run);
        // Set after the steps above, so that any status they leave is overwritten and the check
        // sees what refreshStatus does.
        f.model->setStatus(before);
        f.model->setWarming(c.warming);
        f.model->setQuitting(c.quitting);
        f.model->setModelReady(c.ready);
        f.account->current = accountOf(c.account);
        f.model->refreshStatus();
        EXPECT_EQ(f.model->status(), c.expected) << &c - cases;
    }
}

TEST(AppModelStatus, MinutesWarningOnlyWhileRunningAndBelowThirty)
{
    const QString before = QStringLiteral("before");
    struct Case {
        std::optional<double> left;
        RunState runAfterRefresh;
        QString expected;
    };
    // Minutes are rounded up: 29.2 reads as 30. By that rule 0.4 would read as 1, but it gets a
    // text of its own. Exactly 30.0 is not below the limit, and an unknown remainder gives no
    // warning.
    const Case cases[] = {
        {29.2, RunState::running, QStringLiteral("About 30 minutes of captioning time left.")},
        {1.0, RunState::running, QStringLiteral("About 1 minutes of captioning time left.")},
        {0.4, RunState::running, QStringLiteral("Your captioning time is almost used up.")},
        {30.0, RunState::running, before},
        {std::nullopt, RunState::running, before},
        {5.0, RunState::paused, before},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.model->setRun(RunState::running);
        f.model->setStatus(before);
        f.account->left = c.left;
        f.model->checkMinutes();
        ASSERT_TRUE(f.account->pendingRefresh);
        // The user may pause while the refresh is under way.
        f.model->setRun(c.runAfterRefresh);
        // Finishes the refresh by hand. The run state counts at this moment, not when the check
        // began, so 5.0 minutes left in a paused run leaves the status as it was.
        f.account->pendingRefresh();
        EXPECT_EQ(f.model->status(), c.expected) << &c - cases;
    }
}

TEST(AppModelStatus, MinutesCheckNeedsASignedInAccount)
{
    AppModelFixture f;
    f.account->current = AccountState::signedOut();
    f.model->checkMinutes();
    EXPECT_FALSE(f.account->pendingRefresh);
}

TEST(AppModelWarmUp, StartsTheEngineOnlyWhenSignedInWithAToken)
{
    struct Case {
        AccountState account;
        std::optional<QString> token;
        int starts;
        QString status;
    };
    const QString before = QStringLiteral("Opening…");
    const Case cases[] = {
        {AccountState::signedIn(QStringLiteral("ana")), QStringLiteral("t"), 1,
         QStringLiteral("Getting sign recognition ready…")},
        {AccountState::signedIn(QStringLiteral("ana")), std::nullopt, 0, before},
        {AccountState::signedOut(), QStringLiteral("t"), 0, QStringLiteral("Sign in to start.")},
        {AccountState::pending(), QStringLiteral("t"), 0, before},
        {AccountState::needsTerms(QStringLiteral("ana")), QStringLiteral("t"), 0, before},
        {AccountState::blocked(QStringLiteral("No.")), QStringLiteral("t"), 0, before},
        {AccountState::unverified(QStringLiteral("a@b.c")), QStringLiteral("t"), 0, before},
        {AccountState::checking(), QStringLiteral("t"), 0, before},
    };
    for (const Case& c : cases) {
        AppModelFixture f;
        f.account->current = c.account;
        f.account->token = c.token;
        // Starts out connected, so that a warmUp that starts the engine can be seen to drop the
        // connection, while a refused one leaves it as it is.
        f.model->setConnected(true);
        f.model->warmUp();
        EXPECT_EQ(f.engine->starts, c.starts) << &c - cases;
        EXPECT_EQ(f.model->status(), c.status) << &c - cases;
        EXPECT_EQ(f.model->warming(), c.starts == 1) << &c - cases;
        EXPECT_EQ(f.model->connected(), c.starts == 0) << &c - cases;
    }
}

TEST(AppModelWarmUp, AFailedStartShowsItsReasonAndStopsWarming)
{
    AppModelFixture f;
    f.engine->failure = QStringLiteral("Part of the app is missing. Reinstall Kelvo.");
    f.model->warmUp();
    EXPECT_FALSE(f.model->warming());
    EXPECT_FALSE(f.model->modelReady());
    EXPECT_EQ(f.model->status(), *f.engine->failure);
}

TEST(AppModelWarmUp, DoesNothingWhileWarmingRunningOrQuitting)
{
    // Each pass sets one obstacle and clears the other two: 0 is a model already warming, 1 a
    // running engine, 2 a model that is quitting.
    for (int which = 0; which < 3; ++which) {
        AppModelFixture f;
        f.model->setWarming(which == 0);
        f.engine->running = which == 1;
        f.model->setQuitting(which == 2);
        f.model->warmUp();
        EXPECT_EQ(f.engine->starts, 0) << which;
    }
}

TEST(AppModelSettings, StoredValuesOfAnotherTypeGiveTheDefaults)
{
    AppModelFixture f;
    // QVariant could convert all three, to 2.5, false and false. Getting 1.5, true and true
    // instead shows that the stored type itself is checked.
    f.defaults.setValue(QStringLiteral("lagSeconds"), QStringLiteral("2.5"));
    f.defaults.setValue(QStringLiteral("showOffensive"), 0);
    f.defaults.setValue(QStringLiteral("showTimes"), QStringLiteral("false"));
    f.makeModel();
    EXPECT_EQ(f.model->lagSeconds(), 1.5);
    EXPECT_TRUE(f.model->showOffensive());
    EXPECT_TRUE(f.model->showTimes());
}

TEST(AppModelSettings, AssignmentsAreWrittenAndReadBack)
{
    AppModelFixture f;
    f.model->setLagSeconds(2.25);
    f.model->setShowOffensive(false);
    f.model->setShowTimes(false);
    f.makeModel();
    EXPECT_EQ(f.model->lagSeconds(), 2.25);
    EXPECT_FALSE(f.model->showOffensive());
    EXPECT_FALSE(f.model->showTimes());
    f.model->warmUp();
    EXPECT_FALSE(f.engine->startedWithOffensive);
}

TEST(AppModelSettings, TheSignerBoxIsCopiedForTheWorker)
{
    AppModelFixture f;
    const QRectF box(0.25, 0.1, 0.5, 0.8);
    f.model->setArea(box);
    EXPECT_EQ(f.model->areaShared().value(), box);
}

TEST(AppModelSignals, AreEmittedOnRealChangesOnly)
{
    AppModelFixture f;
    QSignalSpy status(f.model.get(), &AppModel::statusChanged);
    QSignalSpy area(f.model.get(), &AppModel::areaChanged);
    f.model->setStatus(QStringLiteral("a"));
    f.model->setStatus(QStringLiteral("a"));
    // A new model's area is already the whole unit square, so this assignment changes nothing and
    // emits nothing.
    f.model->setArea(QRectF(0, 0, 1, 1));
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(area.count(), 0);
}

TEST(AppModelSigners, NamesAndColoursFollowTheNumberOfSigners)
{
    AppModelFixture f;
    EXPECT_EQ(f.model->nextSignerName(), QStringLiteral("Signer 1"));
    EXPECT_EQ(f.model->nextSignerColor(), QStringLiteral("FFD60A"));
    f.model->setSignerName(QStringLiteral(" \t "));
    EXPECT_EQ(f.model->nextSignerName(), QStringLiteral("Signer 1"));
    // Spaces and tabs are cut from both ends, but a line break is not: it stays, and shields the
    // space before it.
    f.model->setSignerName(QStringLiteral("\t Ana \n"));
    EXPECT_EQ(f.model->nextSignerName(), QStringLiteral("Ana \n"));
}

TEST(SaveFormat, IsMadeOnlyFromAnExactRawText)
{
    EXPECT_EQ(saveFormat(QStringLiteral("srt")), SaveFormat::srt);
    EXPECT_EQ(saveFormat(QStringLiteral("TXT")), std::nullopt);
    EXPECT_EQ(saveFormat(QStringLiteral("ass ")), std::nullopt);
    for (const SaveFormat format : allSaveFormats)
        EXPECT_EQ(saveFormat(rawValue(format)), format);
}

TEST(AppModelUpdates, CheckForUpdatesEndsWhenTheCheckDoes)
{
    AppModelFixture f;
    bool done = false;
    f.model->checkForUpdates([&] { done = true; });
    ASSERT_TRUE(f.updates->pendingCheck);
    // The callback must wait for the check to end; calling it at once would pass the last
    // expectation but fail this one.
    EXPECT_FALSE(done);
    f.updates->pendingCheck();
    EXPECT_TRUE(done);
}

}  // namespace
