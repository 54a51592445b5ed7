// The update check: version order, reading the offer and its change log,
// and which versions are offered to the user.

#include "updates_fixture.h"

namespace {

using UpdatesCheckTest = UpdatesFixture;
using State = UpdateState;
using namespace std::chrono_literals;

TEST(UpdatesVersionTest, ComparesPieceByPieceAsNumbers)
{
    const struct {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"2", "1.9.9", true},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"1.2.1", "1.2", true},
        {"1..3", "1.2", true},    // reads as 1.3
        {"1..3", "1.3", false},
        {"1.3.", "1.3", false},   // a trailing dot adds nothing
        {"1.2beta", "1.1", false},  // reads as 1.0
        {"1.0", "dev", true},     // "dev" reads as 0
        {"dev", "0", false},
        {"", "0.0", false},
        {"+2", "1", true},
        {"-1", "0", false},
        {"1. 2", "1.1", false},   // a space makes the piece 0
        {"99999999999999999999", "1", false},  // beyond 64 bits: 0
        {"9223372036854775807", "9223372036854775806", true},
        {"1.+", "1.0", false},
    };
    for (const auto& c : cases) {
        // The expectation below does not stop the loop, so the trace is what ties a failure to its
        // pair of versions.
        SCOPED_TRACE(std::string(c.candidate) + " against " + c.current);
        EXPECT_EQ(Updates::isNewer(QString::fromUtf8(c.candidate), QString::fromUtf8(c.current)), c.newer);
    }
}

TEST(UpdatesChangesTest, ReadsARecordAndItsSections)
{
    const std::optional<UpdateChanges> full = UpdateChanges::parse(QJsonDocument::fromJson(R"({
        "version": "1.3", "published": 3600, "added": ["Tap timing"], "fixed": ["A crash", "A leak"],
        "removed": [], "changed": "not a list"})").object());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->version, "1.3");
    // The number is read as seconds since the epoch, so 3600 is one o'clock UTC on the first day
    // of 1970.
    EXPECT_EQ(full->published, QDateTime(QDate(1970, 1, 1), QTime(1, 0), Qt::UTC));
    // A text where a list belongs reads as an empty list and does not spoil the record. Empty
    // lists get no section either, which is why only New and Fixed are left below.
    EXPECT_TRUE(full->changed.isEmpty());
    const QList<QPair<QString, QStringList>> expected{{"New", {"Tap timing"}}, {"Fixed", {"A crash", "A leak"}}};
    EXPECT_EQ(full->sections(), expected);

    // Only a version given as text is required. The other rows still parse, with an unusable date
    // or list treated as if it had not been sent.
    const struct {
        const char* name;
        const char* json;
        bool parsed;
    } odd[] = {
        {"no version", R"({"added": ["x"]})", false},
        {"version not text", R"({"version": 13})", false},
        {"nothing else", R"({"version": "1.3"})", true},
        {"date as text", R"({"version": "1.3", "published": "3600"})", true},
        {"date out of range", R"({"version": "1.3", "published": 1e300})", true},
        {"list with a number", R"({"version": "1.3", "added": ["x", 2]})", true},
    };
    for (const auto& c : odd) {
        SCOPED_TRACE(c.name);
        const std::optional<UpdateChanges> record = UpdateChanges::parse(QJsonDocument::fromJson(c.json).object());
        ASSERT_EQ(record.has_value(), c.parsed);
        if (record) {
            EXPECT_EQ(record->published, std::nullopt);
            // In the row with a number among the texts, the whole list goes, "x" included; keeping
            // the valid entry would leave a New section here.
            EXPECT_TRUE(record->sections().isEmpty());
        }
    }
}

TEST_F(UpdatesCheckTest, OffersOnlyANewerVersionOfThisApplication)
{
    // Notes or a size of the wrong kind are dropped while the offer stands: notes 5 and size 1.5
    // give the same release as a bare version. A wrong or missing application, or a version that
    // is not text, costs the whole offer.
    const struct {
        const char* name;
        QByteArray body;
        std::optional<Updates::Release> offered;
    } cases[] = {
        {"newer", offerOf("1.10"), Updates::Release{.version = "1.10"}},
        {"notes and size",
         offerOf("1.3", R"(, "notes": "Faster.", "size": 4096)"),
         Updates::Release{.version = "1.3", .notes = "Faster.", .size = 4096}},
        {"size not whole, notes not text", offerOf("1.3", R"(, "notes": 5, "size": 1.5)"), releaseOf("1.3")},
        {"another application", R"({"latest": {"app": "other", "version": "1.3"}})", std::nullopt},
        {"no application", R"({"latest": {"version": "1.3"}})", std::nullopt},
        {"the running version", offerOf("1.2"), std::nullopt},
        {"the running version, longer", offerOf("1.2.0"), std::nullopt},
        {"older", offerOf("1.1.9"), std::nullopt},
        {"version not text", R"({"latest": {"app": "kelvo", "version": 13}})", std::nullopt},
        {"empty offer", R"({"latest": {}})", std::nullopt},
        {"offer not an object", R"({"latest": "1.3"})", std::nullopt},
        {"no offer", R"({"username": "ann"})", std::nullopt},
    };
    makeUpdates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offered before, so that every answer is seen to change the state.
        checkAnswered(offerOf("9.9"));
        // The check for 9.9 has already set a time, so having one proves nothing. Only a time no
        // earlier than this moment shows that the second answer was recorded too, even when it
        // offered nothing.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        checkAnswered(c.body);
        EXPECT_EQ(updates->offeredRelease(), c.offered);
        EXPECT_EQ(updates->state(), c.offered ? State::available(*c.offered) : State::upToDate());
        ASSERT_TRUE(updates->lastChecked());
        EXPECT_GE(*updates->lastChecked(), before);
    }
    const QList<LoggedRequest> sent = requestsTo(QStringLiteral("account"));
    ASSERT_FALSE(sent.isEmpty());
    // The request names the running version and the application; the last one stands for the whole
    // loop, since every row asks the same.
    EXPECT_EQ(sent.last().query, "version=1.2&app=kelvo");
    EXPECT_TRUE(sent.last().tokenSent);
}

TEST_F(UpdatesCheckTest, AnswersThatAreNotUsableChangeNothing)
{
    // Three of these bodies carry version 2, which is newer than both the running 1.2 and the
    // offered 1.3. Reading any of them in spite of its status or its shape would show up as a
    // changed offer.
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        {"signed out",
         {.status = 401, .body = R"({"reason": "signed_out", "latest": {"app": "kelvo", "version": "2"}})"}},
        {"server error", {.status = 500, .body = offerOf("2")}},
        {"array", {.body = "[" + offerOf("2") + "]"}},
        {"not JSON", {.body = "<html>Bad gateway</html>"}},
        {"empty", {.body = ""}},
        {"unreachable", closedOnEveryTry},
    };
    makeUpdates();
    checkAnswered(offerOf("1.3"));
    const std::optional<QDateTime> checked = updates->lastChecked();
    ASSERT_TRUE(checked);
    // The spies start after the good answer, so the signals of that first check are not counted.
    QSignalSpy stateChanges(updates.get(), &Updates::stateChanged);
    QSignalSpy checkedChanges(updates.get(), &Updates::lastCheckedChanged);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api->reset();
        api->script(QStringLiteral("account"), c.reply);
        // This also shows that the callback runs after an unusable answer, since the helper fails
        // when it is never called.
        check();
        EXPECT_EQ(updates->state(), State::available(releaseOf("1.3")));
        EXPECT_EQ(updates->lastChecked(), checked);
    }
    EXPECT_EQ(stateChanges.size(), 0);
    EXPECT_EQ(checkedChanges.size(), 0);
}

TEST_F(UpdatesCheckTest, ChangeLogComesFromTheTopLevelList)
{
    // A record without a version is left out alone, but an entry that is not an object empties the
    // whole log. The nested list with version 9 in the body below must not appear in any row.
    const struct {
        const char* name;
        QByteArray changes;
        QStringList versions;
    } cases[] = {
        {"one without a version", R"([{"added": ["x"]}, {"version": "1.3", "added": ["y"]}])", {"1.3"}},
        {"in the service's order", R"([{"version": "1.3"}, {"version": "1.2.5"}])", {"1.3", "1.2.5"}},
        {"a text among objects", R"([{"version": "1.3"}, "1.2.5"])", {}},
        {"not a list", R"({"version": "1.3"})", {}},
    };
    makeUpdates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checkAnswered(R"({"latest": {"app": "kelvo", "version": "1.3", "changes": [{"version": "9"}]},
                          "changes": )" + c.changes + "}");
        const std::optional<Updates::Release> offered = updates->offeredRelease();
        // A log that cannot be read does not withdraw the release it came with.
        ASSERT_TRUE(offered);
        QStringList versions;
        for (const UpdateChanges& record : offered->changes)
            versions.append(record.version);
        EXPECT_EQ(versions, c.versions);
    }
}

TEST_F(UpdatesCheckTest, NoRequestWithoutAToken)
{
    makeAccount();
    updates = std::make_unique<Updates>(defaults, UpdatesTiming{}, running);
    // The callback has to run even though nothing can be sent, or this wait would time out.
    check();  // before start: no account
    updates->start(*account);
    check();
    updates->startDownload();
    EXPECT_TRUE(api->requests().isEmpty());
    EXPECT_EQ(updates->state(), State::upToDate());
    EXPECT_EQ(updates->lastChecked(), std::nullopt);
}

TEST_F(UpdatesCheckTest, ChecksAtStartAndThenAtEveryInterval)
{
    updateApi->offerVersion(QStringLiteral("1.3"));
    // The account has its token before the start, unlike in makeUpdates, so the start itself can
    // send the first request. Waiting for three then needs the timer to fire more than once.
    makeAccount(addUser(QStringLiteral("ann")));
    updates = std::make_unique<Updates>(defaults, UpdatesTiming{.checkInterval = 20ms}, running);
    updates->start(*account);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("account")).size() >= 3; }));
    EXPECT_EQ(updates->state(), State::available(Updates::Release{.version = "1.3", .notes = ""}));
}

TEST_F(UpdatesCheckTest, SkippedVersionStaysSkippedAcrossRestartsLaterDoesNot)
{
    makeUpdates();
    QSignalSpy skippedChanges(updates.get(), &Updates::skippedChanged);
    QSignalSpy laterChanges(updates.get(), &Updates::laterChanged);
    checkAnswered(offerOf("1.3"));
    EXPECT_TRUE(updates->shouldPrompt());

    updates->setSkipped(QStringLiteral("1.3"));
    // Setting the same version again must not signal a change, so the count below stays at one.
    updates->setSkipped(QStringLiteral("1.3"));
    EXPECT_FALSE(updates->shouldPrompt());
    EXPECT_EQ(skippedChanges.size(), 1);
    checkAnswered(offerOf("1.4"));
    EXPECT_TRUE(updates->shouldPrompt());

    updates->setLater(QStringLiteral("1.4"));
    EXPECT_FALSE(updates->shouldPrompt());
    EXPECT_EQ(laterChanges.size(), 1);

    // The next start of the application.
    makeUpdates();
    // The new checker is built on the same defaults. The skipped version is read back from there,
    // while the postponed one lived only in the old checker, so 1.4 prompts again.
    EXPECT_EQ(updates->skipped(), "1.3");
    EXPECT_EQ(updates->later(), "");
    checkAnswered(offerOf("1.3"));
    EXPECT_FALSE(updates->shouldPrompt());
    checkAnswered(offerOf("1.4"));
    EXPECT_TRUE(updates->shouldPrompt());
    EXPECT_EQ(defaults.stringValue(QStringLiteral("skippedUpdate")), "1.3");
}

TEST_F(UpdatesCheckTest, PromptsOnlyForAnAvailableRelease)
{
    makeUpdates();
    EXPECT_FALSE(updates->shouldPrompt());
    checkAnswered(offerOf("1.3"));
    EXPECT_TRUE(updates->shouldPrompt());
    updates->startDownload();  // no installer: the download fails
    waitUntilOver();
    EXPECT_EQ(updates->state().kind, State::Kind::failed);
    EXPECT_FALSE(updates->shouldPrompt());
    // A failed download ends the prompting, but the release is still known.
    EXPECT_EQ(updates->offeredRelease(), releaseOf("1.3"));
}

}  // namespace
