// The account state: the status refresh, the reason words, sign-out and the
// approval poll.

#include "account_fixture.h"

#include <QElapsedTimer>

namespace {

using AccountStateTest = AccountFixture;
using State = AccountState;
using namespace std::chrono_literals;

const QString blockedText = QStringLiteral("Captions can't be used on this account right now.");

// An account begins in checking, with no limit and nothing used. Without a token the first refresh
// settles on signed out by itself, and the empty log shows the service was not asked.
TEST_F(AccountStateTest, StartsCheckingAndSignsOutWithoutATokenUnasked)
{
    makeAccount();
    EXPECT_EQ(account->state(), State::checking());
    EXPECT_EQ(account->minutesLimit(), std::nullopt);
    EXPECT_EQ(account->minutesUsed(), 0);
    refresh();
    EXPECT_EQ(account->state(), State::signedOut());
    EXPECT_TRUE(api->requests().isEmpty());
}

TEST_F(AccountStateTest, RefreshFollowsTheReply)
{
    // A user name counts only as text in a 200 reply; with 201, or as the number 5, the account
    // signs out. A missing or non-text reason also drops the token, though an error text beside it
    // is still shown ("Gone."). An unknown reason word blocks but keeps the token, with
    // blockedText standing in when no error came. No reply at all says nothing about the token, so
    // the stored name ann stays signed in.
    const struct {
        const char* name;
        ScriptedReply reply;
        State expected;
        bool tokenKept;
    } cases[] = {
        {"unreachable", closedOnEveryTry, State::signedIn("ann"), true},
        {"signed in", {.body = R"({"username": "bob", "minutes_limit": 30, "minutes_used": 45})"},
         State::signedIn("bob"), true},
        {"server error page", {.status = 500, .body = "<html>Internal Server Error</html>"}, State::signedOut(), false},
        {"declined", {.status = 403, .body = R"({"reason": "declined", "error": "Not approved."})"},
         State::signedOut("Not approved."), false},
        {"signed out without a message", {.status = 401, .body = R"({"reason": "signed_out"})"}, State::signedOut(),
         false},
        {"unknown reason", {.status = 403, .body = R"({"reason": "suspended"})"}, State::blocked(blockedText), true},
        {"unknown reason with a message", {.status = 403, .body = R"({"reason": "x", "error": "Come back later."})"},
         State::blocked("Come back later."), true},
        {"terms", {.status = 403, .body = R"({"reason": "terms"})"}, State::needsTerms("ann"), true},
        {"unverified", {.status = 403, .body = R"({"reason": "unverified"})"}, State::unverified("ann@example.org"),
         true},
        {"user name on another status", {.status = 201, .body = R"({"username": "bob"})"}, State::signedOut(), false},
        {"user name not text", {.body = R"({"username": 5})"}, State::signedOut(), false},
        {"reason not text", {.status = 403, .body = R"({"reason": 5, "error": "Gone."})"}, State::signedOut("Gone."),
         false},
    };
    defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("ann"));
    defaults.setValue(QStringLiteral("accountEmail"), QStringLiteral("ann@example.org"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api->reset();
        makeAccount(QStringLiteral("some-token"));
        account->apply(QStringLiteral("other"), {});  // blocked before, so that every outcome is a change
        api->script(QStringLiteral("account"), c.reply);
        refresh();
        EXPECT_EQ(account->state(), c.expected);
        EXPECT_EQ(account->storedToken().has_value(), c.tokenKept);
        // The "signed in" case stores bob as the user name and the later terms case expects ann,
        // so the name is put back each round. The email is set only once: the sign-outs before the
        // unverified case must leave it alone.
        defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("ann"));
    }
}

TEST_F(AccountStateTest, UnreachableServiceWithoutAStoredNameSignsInNamelessly)
{
    makeAccount(QStringLiteral("some-token"));
    api->script(QStringLiteral("account"), closedOnEveryTry);
    refresh();
    EXPECT_EQ(account->state(), State::signedIn(QString()));
}

TEST_F(AccountStateTest, MinutesComeOnlyFromASuccessfulRefresh)
{
    // Minutes left are the limit less the minutes used, held at zero: 30 with 45 used leaves 0,
    // not -15, and 90.5 with 10 used leaves 80.5. Without a limit there is no figure for what is
    // left, while missing used minutes count as 0. Numbers sent as text, such as "30", are treated
    // as missing, not converted.
    const struct {
        const char* body;
        std::optional<double> limit;
        double used;
        std::optional<double> left;
    } cases[] = {
        {R"({"username": "ann", "minutes_limit": 30, "minutes_used": 45})", 30, 45, 0},
        {R"({"username": "ann", "minutes_limit": 30})", 30, 0, 30},
        {R"({"username": "ann", "minutes_limit": 90.5, "minutes_used": 10})", 90.5, 10, 80.5},
        {R"({"username": "ann", "minutes_used": 12})", std::nullopt, 12, std::nullopt},
        {R"({"username": "ann", "minutes_limit": "30", "minutes_used": "5"})", std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        makeAccount(QStringLiteral("some-token"));
        script(QStringLiteral("account"), 200, c.body);
        refresh();
        EXPECT_EQ(account->minutesLimit(), c.limit);
        EXPECT_EQ(account->minutesUsed(), c.used);
        EXPECT_EQ(account->minutesLeft(), c.left);
    }

    // A failing reply leaves them as they were; whatever ends the token's
    // use forgets them, so no other account is ever shown them.
    const std::vector<std::pair<const char*, std::function<void()>>> signOuts{
        {"signed out", [&] { account->apply(QStringLiteral("signed_out"), {}); }},
        {"declined", [&] { account->apply(QStringLiteral("declined"), QStringLiteral("No.")); }},
        {"sign-out", [&] { account->logout(); }},
        {"another token", [&] { account->saveToken(QStringLiteral("other-token")); }},
    };
    for (const auto& [name, signOut] : signOuts) {
        SCOPED_TRACE(name);
        // The functions in signOuts look up account when they are called, so they act on the one
        // made in this round.
        makeAccount(QStringLiteral("some-token"));
        script(QStringLiteral("account"), 200, R"({"username": "ann", "minutes_limit": 30, "minutes_used": 5})");
        refresh();
        script(QStringLiteral("account"), 403, R"({"reason": "terms"})");
        refresh();
        EXPECT_EQ(account->minutesLimit(), 30);
        EXPECT_EQ(account->minutesUsed(), 5);
        signOut();
        EXPECT_EQ(account->minutesLimit(), std::nullopt);
        EXPECT_EQ(account->minutesUsed(), 0);
    }
}

TEST_F(AccountStateTest, SameUserAgainPublishesOnlyTheMinutes)
{
    const QString token = addUser(QStringLiteral("ann"));
    makeAccount(token);
    refresh();
    ASSERT_EQ(account->state(), State::signedIn("ann"));

    QSignalSpy states(account.get(), &Account::stateChanged);
    QSignalSpy used(account.get(), &Account::minutesUsedChanged);
    QSignalSpy limits(account.get(), &Account::minutesLimitChanged);
    api->store().find(QStringLiteral("ann"))->minutesUsed = 7;
    // Overwritten behind the account's back: the refresh has to store ann again even though the
    // state stays the same and no stateChanged is sent.
    defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("someone else"));
    refresh();
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(limits.count(), 0);
    ASSERT_EQ(used.count(), 1);
    EXPECT_EQ(used[0][0].toDouble(), 7);
    EXPECT_EQ(storedString(QStringLiteral("accountUsername")), QStringLiteral("ann"));
}

TEST_F(AccountStateTest, ReasonWordsMapToStates)
{
    // Only signed_out and declined drop the token, and both carry an error text into the state.
    // Words are matched exactly, so SIGNED_OUT is as unknown as an empty word and blocks. That
    // differs from a reply without a reason, which signs out in RefreshFollowsTheReply. The terms
    // and unverified states take the name or email from the defaults, and unverified ignores the
    // error text.
    const struct {
        const char* reason;
        const char* error;
        State expected;
        bool tokenKept;
    } cases[] = {
        {"signed_out", "", State::signedOut(), false},
        {"signed_out", "Signed in elsewhere.", State::signedOut("Signed in elsewhere."), false},
        {"terms", "", State::needsTerms("ann"), true},
        {"unverified", "ignored", State::unverified("ann@example.org"), true},
        {"pending", "", State::pending(), true},
        {"declined", "", State::signedOut(), false},
        {"declined", "Not approved.", State::signedOut("Not approved."), false},
        {"", "", State::blocked(blockedText), true},
        {"SIGNED_OUT", "", State::blocked(blockedText), true},
        {"changed", "Out of minutes.", State::blocked("Out of minutes."), true},
    };
    defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("ann"));
    defaults.setValue(QStringLiteral("accountEmail"), QStringLiteral("ann@example.org"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reason) + " / " + c.error);
        makeAccount(QStringLiteral("some-token"));
        account->apply(QString::fromUtf8(c.reason), QString::fromUtf8(c.error));
        EXPECT_EQ(account->state(), c.expected);
        EXPECT_EQ(account->storedToken().has_value(), c.tokenKept);
    }
    EXPECT_TRUE(api->requests().isEmpty());  // applying a reason never tells the service
}

TEST_F(AccountStateTest, EmptyNamesWhenNothingIsStored)
{
    makeAccount(QStringLiteral("some-token"));
    account->apply(QStringLiteral("terms"), {});
    EXPECT_EQ(account->state(), State::needsTerms(QString()));
    account->apply(QStringLiteral("unverified"), {});
    EXPECT_EQ(account->state(), State::unverified(QString()));
}

TEST_F(AccountStateTest, SignOutTellsTheServiceAndForgetsTheToken)
{
    const QString token = addUser(QStringLiteral("ann"));
    makeAccount(token);
    refresh();
    account->logout();
    // Checked before waiting for the request: signing out takes effect at once and does not depend
    // on the service answering.
    EXPECT_EQ(account->state(), State::signedOut());
    EXPECT_EQ(account->storedToken(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("logout")).size() == 1; }));
    const LoggedRequest sent = requestsTo(QStringLiteral("logout"))[0];
    // The token has already left the store by now, so the logout request has to carry its own copy
    // for the service to revoke it.
    EXPECT_TRUE(sent.tokenSent);
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_EQ(api->store().holder(token), nullptr);

    // Without a token there is nobody to sign out at the service.
    account->logout();
    refresh();
    EXPECT_EQ(requestsTo(QStringLiteral("logout")).size(), 1);
}

// A status asked for before a sign-out must not sign the user back in when
// it arrives afterwards.
TEST_F(AccountStateTest, StatusOfASignedOutTokenIsIgnored)
{
    const QString token = addUser(QStringLiteral("ann"));
    makeAccount(token);
    // Two late outcomes could undo a sign-out: a 200 with a user name, and no reply at all, which
    // otherwise keeps the user signed in. The 100 ms delay leaves room for the sign-out in
    // between.
    for (const ScriptedReply& reply : {ScriptedReply{.body = R"({"username": "ann"})", .delay = 100ms},
                                       ScriptedReply{.delay = 100ms, .close = true, .times = 10}}) {
        api->script(QStringLiteral("account"), reply);
        bool finished = false;
        account->refresh([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo(QStringLiteral("account")).isEmpty(); }));
        account->logout();
        // The callback runs even when the status is ignored, so a caller waiting for it is not
        // left hanging.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
        EXPECT_EQ(account->state(), State::signedOut());
        // Puts a token back for the second round. The service may have revoked it by now, which
        // does not matter because the reply is scripted.
        account->saveToken(token);
        // The log must be empty again, or the next round's wait for a request would end on the one
        // from this round.
        api->reset();
    }
}

TEST_F(AccountStateTest, PendingTwiceStartsOnePoll)
{
    const QString token = addUser(QStringLiteral("ann"));
    api->store().find(QStringLiteral("ann"))->approval = StandInAccount::Approval::pending;
    const AccountTiming timing = pollingEvery(60ms);
    makeAccount(token, timing);
    QSignalSpy states(account.get(), &Account::stateChanged);
    QElapsedTimer clock;
    clock.start();
    account->apply(QStringLiteral("pending"), {});
    account->apply(QStringLiteral("pending"), {});
    EXPECT_EQ(states.count(), 1);
    EXPECT_TRUE(account->isWaiting());

    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("account")).size() == 1; }));
    // Timers may fire a little early; the first request still waits about one interval.
    EXPECT_GE(clock.elapsed(), timing.approvalPoll.count() * 9 / 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("account")).size() == 2; }));
    // With 60 ms the two bounds are 54 and 108 ms. A second poll running beside the first would
    // bring the second request at about 60 ms and fail here.
    EXPECT_GE(clock.elapsed(), 2 * timing.approvalPoll.count() * 9 / 10);
    EXPECT_EQ(account->state(), State::pending());
    EXPECT_EQ(states.count(), 1);  // still pending: nothing new published
}

TEST_F(AccountStateTest, ApprovalEndsThePollOnce)
{
    const QString token = addUser(QStringLiteral("ann"));
    api->store().find(QStringLiteral("ann"))->approval = StandInAccount::Approval::pending;
    makeAccount(token, pollingEvery(60ms));
    int approvals = 0;
    account->onApproved = [&] { ++approvals; };
    account->apply(QStringLiteral("pending"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("account")).size() == 1; }));
    // Approved only after a poll has come in, so it is the polling that has to discover the
    // change.
    api->store().find(QStringLiteral("ann"))->approval = StandInAccount::Approval::approved;
    ASSERT_TRUE(QTest::qWaitFor([&] { return approvals == 1; }));
    EXPECT_EQ(account->state(), State::signedIn("ann"));
    EXPECT_FALSE(account->isWaiting());
    const qsizetype asked = requestsTo(QStringLiteral("account")).size();
    QTest::qWait(3 * 60);  // three intervals
    EXPECT_EQ(requestsTo(QStringLiteral("account")).size(), asked);
    EXPECT_EQ(approvals, 1);
}

TEST_F(AccountStateTest, PollEndsWhenTheStateMovesOn)
{
    makeAccount(QStringLiteral("some-token"), pollingEvery(60ms));
    account->apply(QStringLiteral("pending"), {});
    account->apply(QStringLiteral("unknown"), {});
    // The poll may notice the new state only at its next turn, so its end is waited for. The empty
    // log then shows that it looks at the state before asking and stops without a request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !account->isWaiting(); }));
    EXPECT_TRUE(requestsTo(QStringLiteral("account")).isEmpty());
}

TEST_F(AccountStateTest, SignOutWhileWaitingEndsThePollAtOnce)
{
    const QString token = addUser(QStringLiteral("ann"));
    makeAccount(token, pollingEvery(60ms));
    account->apply(QStringLiteral("pending"), {});
    account->logout();
    // No waiting here, unlike in PollEndsWhenTheStateMovesOn: logout() itself must end the poll.
    // The pause below would expose a timer that is still running.
    EXPECT_FALSE(account->isWaiting());
    EXPECT_EQ(account->state(), State::signedOut());
    QTest::qWait(3 * 60);  // three intervals
    EXPECT_TRUE(requestsTo(QStringLiteral("account")).isEmpty());
}

}  // namespace
