/*
 * Drives the settings window with mouse clicks and slider actions and compares what a tab shows
 * with what is stored in the defaults and what the model, the account or the update checker did
 * about it. The window is built over the model and defaults that the tests also read directly, so
 * one click can be checked from both sides. A test brings the account or an offer into the state
 * it needs, acts, lets the queued reactions settle and only then compares. The text of the account
 * rows is checked without a window, as the result of a plain function.
 */
#include "update_screens_fixture.h"

#include "ui/kit/capsule_button.h"
#include "ui/kit/toggle.h"
#include "ui/settings/account_rows.h"
#include "ui/settings/account_settings.h"
#include "ui/settings/settings_tab_button.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/transcript_settings.h"
#include "ui/settings/update_settings.h"
#include "ui/update/update_window.h"

#include <QLabel>
#include <QSlider>

namespace {

using Kind = UpdateState::Kind;

// The helpers that act on the window settle before they return, because a reaction to a click may
// still be queued when the click itself is over. A test that acts on a widget without them has to
// settle by itself.
class SettingsTest : public UpdateScreensTest {
protected:
    // Called by each test rather than in a set-up step, so that a test can first refresh the
    // account and have the window open on that state.
    void open()
    {
        view = std::make_unique<SettingsView>(*model, defaults);
        view->show();
        ScreenHarness::settle();
    }

    void clickTab(int tab)
    {
        QTest::mouseClick(view->tabButton(tab), Qt::LeftButton);
        ScreenHarness::settle();
    }

    void click(QAbstractButton* button)
    {
        // A fatal assertion leaves only this helper, not the test that called it: after a null
        // button the test runs on with the click left out.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ScreenHarness::settle();
    }

    // Goes through the view at each call, so it can be used only after open() and no longer once
    // the view has been reset.
    TranscriptSettings& transcript() { return *view->transcriptSettings(); }

    // As a member of the derived fixture it is destroyed before the members of the base class, so
    // the window goes before what it was built over.
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsTest, FirstOpenShowsTheDefaults)
{
    open();
    EXPECT_EQ(view->tab(), SettingsView::transcript);
    EXPECT_EQ(transcript().textSizeShown(), QStringLiteral("17 pt"));
    EXPECT_EQ(transcript().textSizeSlider()->value(), 17);
    // Toggles are found by the label the user reads, so rewording one in the window means changing
    // it in each of these lists too.
    for (const char* label : {"Show times beside the sentences", "Show swear words in full", "Show each line all at once"})
        EXPECT_TRUE(transcript().toggle(QString::fromLatin1(label))->isChecked()) << label;
    EXPECT_EQ(transcript().lagShown(), QStringLiteral("1.50 s"));
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("transcript"));
}

TEST_F(SettingsTest, TextSizeMovesInWholePointsWithinItsBounds)
{
    open();
    QSlider* slider = transcript().textSizeSlider();
    // Each move starts where the one before it ended: down to 13, a step below that stays at 13,
    // one step up gives 14, then the top at 30, where a further step changes nothing. The order of
    // the rows therefore matters.
    const std::pair<QAbstractSlider::SliderAction, double> moves[] = {
        {QAbstractSlider::SliderToMinimum, 13}, {QAbstractSlider::SliderSingleStepSub, 13},
        {QAbstractSlider::SliderSingleStepAdd, 14}, {QAbstractSlider::SliderToMaximum, 30},
        {QAbstractSlider::SliderSingleStepAdd, 30}};
    for (const auto& [action, size] : moves) {
        slider->triggerAction(action);
        ScreenHarness::settle();
        EXPECT_EQ(defaults.doubleValue(QStringLiteral("transcriptTextSize")), size);
        EXPECT_EQ(transcript().textSizeShown(), QString::number(int(size)) + QStringLiteral(" pt"));
    }
}

TEST_F(SettingsTest, TextSizeTextDropsTheFraction)
{
    // The fraction is cut off, not rounded, so 17.9 reads as 17. A huge number is held at
    // 1000000000 before it becomes a whole number, and a value that is no number falls back to the
    // default of 17.
    const std::pair<double, const char*> cases[] = {
        {17, "17 pt"}, {17.9, "17 pt"}, {13, "13 pt"}, {1e300, "1000000000 pt"}, {std::nan(""), "17 pt"}};
    for (const auto& [size, text] : cases)
        EXPECT_EQ(TranscriptSettings::textSizeText(size), QString::fromLatin1(text)) << size;
}

TEST_F(SettingsTest, LagStepsByAQuarterBetweenItsBounds)
{
    open();
    // From 1.50 s six steps of 0.25 reach 0, so the last two presses meet the bound and must not
    // take the lag below it.
    for (int press = 0; press < 8; ++press)
        click(transcript().lagDown());
    EXPECT_EQ(transcript().lagShown(), QStringLiteral("0.00 s"));
    EXPECT_EQ(model->lagSeconds(), 0);
    EXPECT_FALSE(transcript().lagDown()->isEnabled());
    click(transcript().lagUp());
    EXPECT_EQ(transcript().lagShown(), QStringLiteral("0.25 s"));
    // From 0.25 s fifteen steps reach 4.00, and the remaining five of the twenty presses must
    // leave it there.
    for (int press = 0; press < 20; ++press)
        click(transcript().lagUp());
    EXPECT_EQ(transcript().lagShown(), QStringLiteral("4.00 s"));
    EXPECT_FALSE(transcript().lagUp()->isEnabled());
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("lagSeconds")), 4.0);
}

TEST_F(SettingsTest, EveryChangeIsStoredAndShownAfterARestart)
{
    open();
    transcript().textSizeSlider()->triggerAction(QAbstractSlider::SliderToMaximum);
    for (const char* label : {"Show times beside the sentences", "Show swear words in full", "Show each line all at once"})
        click(transcript().toggle(QString::fromLatin1(label)));
    click(transcript().lagUp());

    // The values differ from the defaults, so a key that was never written can't pass for a stored
    // one: the size goes from 17 to 30, the three toggles from on to off, and the lag from 1.50 to
    // 1.75 with one press.
    const std::pair<const char*, QJsonValue> stored[] = {{"transcriptTextSize", 30.0}, {"showTimes", false},
                                                         {"showOffensive", false}, {"linesAtOnce", false},
                                                         {"lagSeconds", 1.75}};
    // A second object over the same file shows what was really written there, where the fixture's
    // own object could answer from memory.
    UserDefaults reread(defaults.filePath());
    for (const auto& [key, value] : stored)
        EXPECT_EQ(reread.value(QString::fromLatin1(key)), value) << key;

    // A new model and window over the same settings.
    view.reset();
    // The view was built over the old model and has to be gone by now, since this assignment
    // destroys that model.
    model = std::make_unique<AppModel>(
        AppModel::Ports{.engine = std::make_unique<FakeEngine>(),
                        .account = std::make_unique<FakeAccount>(),
                        .updates = std::make_unique<UpdatesAccess>(std::make_unique<Updates>(defaults), *user),
                        .media = std::make_shared<FakeMedia>(),
                        .dialogs = std::make_unique<FakeDialogs>(),
                        .tasks = std::make_unique<ManualTasks>(),
                        .system = std::make_unique<FakeSystem>()},
        defaults);
    // The page is built alone, without the window around it, and takes its values from the
    // settings during construction; nothing is clicked before the comparisons.
    TranscriptSettings again(*model, defaults);
    EXPECT_EQ(again.textSizeShown(), QStringLiteral("30 pt"));
    for (const char* label : {"Show times beside the sentences", "Show swear words in full", "Show each line all at once"})
        EXPECT_FALSE(again.toggle(QString::fromLatin1(label))->isChecked()) << label;
    EXPECT_EQ(again.lagShown(), QStringLiteral("1.75 s"));
}

TEST_F(SettingsTest, SwearWordsRestartARunningEngineOnly)
{
    refreshUser();
    open();
    // The idle round comes first and expects no stop among the calls, so a stop found in the
    // second round must come from that round's click. The two clicks also turn the toggle off and
    // on again.
    for (const bool running : {false, true}) {
        engine->running = running;
        const int starts = engine->starts;
        click(transcript().toggle(QStringLiteral("Show swear words in full")));
        EXPECT_EQ(defaults.boolValue(QStringLiteral("showOffensive")), model->showOffensive()) << running;
        EXPECT_EQ(engine->calls().contains(QStringLiteral("stop")), running) << running;
        // A restart is a stop followed by exactly one more start; an idle engine must not be
        // started by a mere change of setting.
        EXPECT_EQ(engine->starts, starts + (running ? 1 : 0)) << running;
    }
}

TEST_F(SettingsTest, UpdatesBadgeCountsAnOfferUnlessSkipped)
{
    open();
    EXPECT_EQ(view->tabButton(SettingsView::updates)->badge(), 0);
    offer(QStringLiteral("1.4"));
    EXPECT_EQ(view->tabButton(SettingsView::updates)->badge(), 1);
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("badge"));
    // Shares the checker with the settings window, which is how a press in this window reaches the
    // badge in the other.
    UpdateWindow window(*checker);
    QTest::mouseClick(window.button(QStringLiteral("Later")), Qt::LeftButton);
    ScreenHarness::settle();
    EXPECT_EQ(view->tabButton(SettingsView::updates)->badge(), 1) << "put off still counts";
    QTest::mouseClick(window.button(QStringLiteral("Skip this version")), Qt::LeftButton);
    ScreenHarness::settle();
    EXPECT_EQ(view->tabButton(SettingsView::updates)->badge(), 0);
}

struct RowsCase {
    const char* name;
    AccountState state;
    // In minutes, as is the time used: 120 reads as 2 h, and no value stands for no limit.
    std::optional<double> limit;
    double used;
    std::vector<AccountRow> rows;
};

AccountRow labelled(const char* label, const QString& value)
{
    // Fields not named here keep their defaults, and the rows are compared whole, so a row with an
    // unexpected extra value fails too.
    return {.kind = AccountRow::Kind::labelled, .text = QString::fromUtf8(label), .value = value};
}
AccountRow text(const QString& text)
{
    return {.kind = AccountRow::Kind::text, .text = text};
}
AccountRow buttons(const QStringList& labels)
{
    return {.kind = AccountRow::Kind::buttons, .buttons = labels};
}

TEST(AccountRows, FollowTheAccountState)
{
    const AccountRow shared{.kind = AccountRow::Kind::note, .text = "Shared with your other Tovra apps."};
    const AccountRow signOutOnly = buttons({"Sign out"});
    const AccountRow notSignedIn = text("Not signed in. Sign in from the main window.");
    // The rows of a signed-in account differ only in the name and the time left, so these are the
    // only two parts a case has to give.
    const auto signedIn = [&](const QString& name, const QString& time) {
        return std::vector<AccountRow>{labelled("Signed in as", name), labelled("This computer", "studio"),
                                       labelled("Captioning time", time), shared,
                                       buttons({"Change password…", "Sign out"})};
    };
    // With 120 minutes allowed and 75 used, 45 are left; with 130 used the rest stops at 0 instead
    // of going negative. An empty name becomes "your account" only in the signed-in rows. The
    // blocked message is passed on with its markup characters as they are, and the reason for
    // being signed out is not shown.
    const RowsCase cases[] = {
        {"signed in, some left", AccountState::signedIn("ann"), 120, 75, signedIn("ann", "45 min left of 2 h")},
        {"signed in, over the limit", AccountState::signedIn("ann"), 120, 130, signedIn("ann", "0 min left of 2 h")},
        {"signed in, no limit", AccountState::signedIn("ann"), std::nullopt, 75, signedIn("ann", "Unlimited")},
        {"signed in, no name", AccountState::signedIn(""), std::nullopt, 0, signedIn("your account", "Unlimited")},
        {"terms, no name", AccountState::needsTerms(""), std::nullopt, 0,
         {labelled("Signed in as", ""), text("Accept the Terms of Use in the main window."), signOutOnly}},
        {"blocked", AccountState::blocked("<b>Paused</b> by the team."), std::nullopt, 0,
         {text("<b>Paused</b> by the team."), signOutOnly}},
        {"unverified", AccountState::unverified("ann@example.org"), std::nullopt, 0,
         {text("Enter the code sent to ann@example.org in the main window."), signOutOnly}},
        {"unverified, no address", AccountState::unverified(""), std::nullopt, 0,
         {text("Enter the code sent to your address in the main window."), signOutOnly}},
        {"pending", AccountState::pending(), std::nullopt, 0,
         {text("Your request is waiting for approval. You'll get an email when it's ready."), signOutOnly}},
        {"signed out", AccountState::signedOut(), std::nullopt, 0, {notSignedIn}},
        {"signed out with a reason", AccountState::signedOut("Expired"), std::nullopt, 0, {notSignedIn}},
        {"checking", AccountState::checking(), std::nullopt, 0, {notSignedIn}},
    };
    // Both lists are compared in full, so the order and the number of rows count as well as their
    // text.
    for (const RowsCase& c : cases)
        EXPECT_EQ(accountRows(c.state, c.limit, c.used, QStringLiteral("studio")), c.rows) << c.name;
}

TEST_F(SettingsTest, AccountTabSignsOut)
{
    refreshUser();
    ASSERT_EQ(user->state().kind, AccountState::Kind::signedIn);
    open();
    clickTab(SettingsView::account);
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("account"));
    // The spy records only what is emitted after it is made, so it has to exist before the button
    // is clicked.
    QSignalSpy changePassword(view.get(), &SettingsView::changePasswordRequested);
    // Searches afresh at each call, as signing out changes which buttons there are. Visibility is
    // judged relative to the view, so a button that exists but is hidden doesn't count as found.
    const auto button = [&](const QString& label) {
        for (CapsuleButton* b : view->accountSettings()->findChildren<CapsuleButton*>()) {
            if (b->label() == label && b->isVisibleTo(view.get()))
                return b;
        }
        // Both returns of the lambda must have the same type for it to be deduced, hence the cast.
        return static_cast<CapsuleButton*>(nullptr);
    };
    click(button(QStringLiteral("Change password…")));
    EXPECT_EQ(changePassword.size(), 1);
    click(button(QStringLiteral("Sign out")));
    EXPECT_EQ(user->state(), AccountState::signedOut());
    EXPECT_TRUE(shownTexts(*view->accountSettings()).contains(QStringLiteral("Not signed in. Sign in from the main window.")));
    EXPECT_EQ(button(QStringLiteral("Sign out")), nullptr);
}

// An account that signed in without its address being known must still
// read as a sentence.
TEST_F(SettingsTest, AccountTabOfAnUnverifiedAccountWithoutAnAddress)
{
    // The stored account is changed before the refresh, so that the refresh is what brings the new
    // state to the user object.
    api->store().find(QStringLiteral("ann"))->approval = StandInAccount::Approval::unverified;
    refreshUser();
    ASSERT_EQ(user->state(), AccountState::unverified(QString()));
    open();
    clickTab(SettingsView::account);
    EXPECT_TRUE(shownTexts(*view->accountSettings())
                    .contains(QStringLiteral("Enter the code sent to your address in the main window.")));
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("account-unverified"));
}

TEST_F(SettingsTest, UpdatesTabFollowsChecksAndTheDownload)
{
    open();
    clickTab(SettingsView::updates);
    UpdateSettings& tab = *view->updateSettings();
    EXPECT_TRUE(shownTexts(tab).contains(QStringLiteral("Not checked yet")));
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("updates-not-checked"));

    // The first answered check finds nothing new, which replaces "Not checked yet" and gives the
    // time of the last check that the next lines read.
    withdrawOffer();
    QStringList texts = shownTexts(tab);
    EXPECT_TRUE(texts.contains(QStringLiteral("You're up to date")));
    EXPECT_TRUE(texts.contains(UpdateSettings::lastCheckedText(*checker->lastChecked())));

    offer(QStringLiteral("1.4"));
    ASSERT_NE(tab.actionButton(), nullptr);
    EXPECT_EQ(tab.actionButton()->label(), QStringLiteral("Download version 1.4"));
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("updates-offer"));

    // The transfer stops after 1024 of its 4096 bytes until release() is called. Without the hold
    // it could finish before the downloading state is looked at.
    updateApi->setInstaller(Installer{.body = QByteArray(4096, 'x'), .holdAfter = 1024});
    click(tab.actionButton());
    // Waits for bytes to have arrived, not just for the state to change, so the screenshot shows a
    // download in progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return checker->state().fraction > 0; }));
    ScreenHarness::settle();
    EXPECT_EQ(checker->state().kind, Kind::downloading);
    // While the download runs there is nothing to press; the button comes back with another label
    // when it ends.
    EXPECT_EQ(tab.actionButton(), nullptr);
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("updates-downloading"));
    updateApi->release();
    waitForKind(Kind::downloaded);
    ASSERT_NE(tab.actionButton(), nullptr);
    EXPECT_EQ(tab.actionButton()->label(), QStringLiteral("Show installer"));
    click(tab.actionButton());
    EXPECT_EQ(shown.size(), 2) << "once when done, once on the button";

    // The finished download of 1.4 is cleared away first, so that 1.5 starts as a fresh offer.
    // After the failure the button offers the same version again, which lets the user retry.
    withdrawOffer();
    offer(QStringLiteral("1.5"), {record("1.5", {"Faster start"}, {"A crash on open"})});
    failDownload();
    EXPECT_TRUE(shownTexts(tab).contains(QStringLiteral("The download didn't work (404).")));
    EXPECT_EQ(tab.actionButton()->label(), QStringLiteral("Download version 1.5"));
    ScreenHarness::saveScreen(*view, QStringLiteral("settings"), QStringLiteral("updates-failed"));
}

TEST_F(SettingsTest, CheckNowSpinsUntilTheCheckReturns)
{
    open();
    clickTab(SettingsView::updates);
    UpdateSettings& tab = *view->updateSettings();
    click(tab.checkNowButton());
    EXPECT_TRUE(tab.checking());
    // The button stays enabled while it spins, so the second click below is really delivered
    // during a check.
    EXPECT_TRUE(tab.checkNowButton()->isEnabled());
    const int before = int(requestsTo(QStringLiteral("account")).size());
    click(tab.checkNowButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab.checking(); }));
    // Asks for at least one request beyond the count taken during the first check; the exact
    // number is left open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("account")).size() >= before + 1; }));
    EXPECT_EQ(tab.checkNowButton()->label(), QStringLiteral("Check now"));
}

// A check answering between the press and the release of a button must not
// take the click away: the tab changes in place.
TEST_F(SettingsTest, AClickOnTheUpdatesTabSurvivesACheckAnsweringMeanwhile)
{
    open();
    clickTab(SettingsView::updates);
    UpdateSettings& tab = *view->updateSettings();
    offer(QStringLiteral("1.4"));
    // Events sent to the window pass through Qt's own choice of the widget under the mouse, as a
    // user's do. Sent straight to the button, they would not show whether it is still in place at
    // the release.
    QWindow* window = view->windowHandle();
    const auto pressWhileACheckAnswers = [&](CapsuleButton* button) {
        // The position is worked out once, in the window's coordinates, and used for both press
        // and release.
        const QPoint at = button->mapTo(view.get(), button->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        checkNow();
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        ScreenHarness::settle();
    };

    // From here on this name hides the function checkNow(); the lambda above was written before it
    // and still calls the function.
    CapsuleButton* checkNow = tab.checkNowButton();
    const qsizetype checks = requestsTo(QStringLiteral("account")).size();
    pressWhileACheckAnswers(checkNow);
    // The same object must still be there: a new button with the same label would not have
    // received the press.
    EXPECT_EQ(tab.checkNowButton(), checkNow);
    // One request belongs to the check made between press and release, so only a second one shows
    // that the click got through.
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("account")).size() > checks + 1; }))
        << "the click started a check of its own";
    // Lets the click's own check finish, so that it can't answer in the middle of the next press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab.checking(); }));

    ASSERT_NE(tab.actionButton(), nullptr);
    // Held again, so that the state is still downloading when it is compared and hasn't already
    // moved on to downloaded.
    updateApi->setInstaller(Installer{.body = QByteArray(4096, 'x'), .holdAfter = 1024});
    pressWhileACheckAnswers(tab.actionButton());
    EXPECT_EQ(checker->state().kind, Kind::downloading) << "the download button took its click";
    updateApi->release();
    waitForKind(Kind::downloaded);
}

}  // namespace
