#include "account_screen_fixture.h"

#include "ui/account/account_badge.h"
#include "ui/account/change_password_sheet.h"
#include "ui/account/code_field.h"
#include "ui/account/form_parts.h"
#include "ui/account/inline_markdown.h"
#include "ui/shared/minutes_text.h"
#include "ui/account/sign_in_form.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"

#include <QMenu>
#include <QTextDocument>

#include <cmath>
#include <limits>

TEST(MinutesText, RoundsDownToWholeMinutes)
{
    // Nothing rounds up: 59.5 stays 59 and 119.99 is still 1 h 59 min. Rounding down also turns
    // -0.5 into -1. NaN, infinity and a number as large as 1e300 give 0 min. Whole hours drop the
    // minutes part, and hours are not folded into days: 1505 is 25 * 60 + 5.
    const std::vector<std::pair<double, QString>> cases{
        {0, "0 min"},     {0.99, "0 min"},          {59.5, "59 min"},        {60, "1 h"},
        {61, "1 h 1 min"}, {119.99, "1 h 59 min"},  {600, "10 h"},           {1505, "25 h 5 min"},
        {-0.5, "-1 min"},  {std::nan(""), "0 min"}, {1e300, "0 min"},
        {std::numeric_limits<double>::infinity(), "0 min"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(minutesText(minutes), text) << minutes;
}

TEST(InlineMarkdown, MarksTheFourKindsAndEscapesEverythingElse)
{
    // A refused link keeps its label and loses its target; this happens to javascript and file
    // targets and to one with a quote, which would end the href attribute early. The target ends
    // at the first closing parenthesis, so in the javascript case the second one is left over as
    // text and gives "Run)". A marker without its partner stays as typed, and a backslash makes a
    // star an ordinary character.
    const std::vector<std::pair<QString, QString>> cases{
        {"plain & <b>raw</b>", "plain &amp; &lt;b&gt;raw&lt;/b&gt;"},
        {"**strong** and *em* and _em_", "<b>strong</b> and <i>em</i> and <i>em</i>"},
        {"`a <tag>`", "<code>a &lt;tag&gt;</code>"},
        {"[Terms](https://x.org/terms)", "<a href=\"https://x.org/terms\">Terms</a>"},
        {"[Mail](mailto:a@b.org)", "<a href=\"mailto:a@b.org\">Mail</a>"},
        {"[Run](javascript:alert(1))", "Run)"},
        {"[File](file:///etc/passwd)", "File"},
        {"[Quote](https://x.org/\"onmouseover=\")", "Quote"},
        {"**not closed", "**not closed"},
        {"a \\*star\\*", "a *star*"},
        {"**bold [link](http://x.org)**", "<b>bold <a href=\"http://x.org\">link</a></b>"}};
    for (const auto& [text, html] : cases)
        EXPECT_EQ(inlineMarkdownHtml(text), html) << text.toStdString();
}

TEST(CodeDigits, KeepsTheFirstSixNumberCharacters)
{
    // Spaces, dashes and letters are skipped and digits after the sixth are dropped, so
    // 12-34-56-78 gives 123456. Fewer than six digits come back as they are. Arabic-Indic digits
    // count too and are not converted.
    const std::vector<std::pair<QString, QString>> cases{{"123 456", "123456"},
                                                         {"12-34-56-78", "123456"},
                                                         {"a1b2", "12"},
                                                         {QStringLiteral("١٢٣٤٥٦"), QStringLiteral("١٢٣٤٥٦")},
                                                         {"", ""}};
    for (const auto& [typed, code] : cases)
        EXPECT_EQ(codeDigits(typed), code) << typed.toStdString();
}

// The badge of a signed-in account, its label and its menu.
struct BadgeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores. It also names the saved screen.
    const char* name;
    // In minutes; no value means that the account has no limit.
    std::optional<double> limit;
    double used;
    // Read as UTF-8, because of the middle dot in the label.
    const char* label;
    const char* firstItem;
};

// Joins the case to the account fixture, so each case runs with its own service, account and
// model.
class BadgeShows : public AccountScreenTest, public testing::WithParamInterface<BadgeCase> {};

TEST_P(BadgeShows, TheTimeLeft)
{
    const BadgeCase& c = GetParam();
    api->store().put({.userName = QStringLiteral("ana"), .password = password,
                      .agreedTerms = api->store().termsVersion(), .minutesLimit = c.limit, .minutesUsed = c.used});
    // Storing a token and refreshing signs the account in without going through the form.
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    // Made before the refresh, so the text checked below has to come from the state that arrives
    // afterwards.
    auto* badge = new AccountBadge(*account, AccountSession::of(*model).signOut);
    refresh();
    ScreenHarness::Backdrop backdrop(badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QString::fromUtf8(c.label));
    EXPECT_EQ(badge->toolTip(), QStringLiteral("Signed in as ana"));
    std::unique_ptr<QMenu> menu(badge->makeMenu());
    // Stops the test here if the count differs, since entries 0 and 2 are used by index below. The
    // first one only informs and is therefore disabled.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8(c.firstItem));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    ScreenHarness::saveScreen(*badge, QStringLiteral("account-badge"), QString::fromLatin1(c.name));
    // The third entry signs out, after which the badge has to hide by itself.
    menu->actions()[2]->trigger();
    ScreenHarness::settle();
    EXPECT_EQ(account->state(), AccountState::signedOut());
    EXPECT_FALSE(badge->isVisible());
}

// 90 - 30.5 leaves 59.5, shown as 59 min. 75 used of 60 would leave -15, which is shown as 0.
// Without a limit the label is the bare name and only the menu says Unlimited.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadgeShows,
    testing::Values(BadgeCase{"limit", 90, 30.5, "ana · 59 min left", "59 min left of 1 h 30 min"},
                    BadgeCase{"usedUp", 60, 75, "ana · 0 min left", "0 min left of 1 h"},
                    BadgeCase{"unlimited", std::nullopt, 12, "ana", "Unlimited"}),
    [](const auto& info) { return std::string(info.param.name); });

// The badge never shows another account's minutes: a sign-in brings the
// minutes of its account at once, a sign-out takes them away.
TEST_F(AccountScreenTest, TheBadgeShowsTheMinutesOfTheAccountSignedInNow)
{
    // This account has a limit and the next one has none, so minutes kept by mistake would show
    // after the switch.
    api->store().put({.userName = QStringLiteral("demo"), .password = password,
                      .agreedTerms = api->store().termsVersion(), .minutesLimit = 90, .minutesUsed = 30.5});
    addUser(QStringLiteral("ana"));
    showGate();
    auto* badge = new AccountBadge(*account, AccountSession::of(*model).signOut);
    ScreenHarness::Backdrop backdrop(badge);
    // Signs in through the form as a user would. The name field is selected with Ctrl+A first, so
    // that typing replaces a name already there instead of adding to it.
    const auto signIn = [&](const QString& name) {
        auto* form = screen<SignInForm>();
        ASSERT_NE(form, nullptr);
        form->usernameField()->setFocus();
        QTest::keyClick(form->usernameField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->usernameField(), name);
        type(form->passwordField(), password);
        click(form->signInButton());
        ASSERT_TRUE(waitFor([&] { return account->state() == AccountState::signedIn(name); }));
    };
    // Makes a new menu for each call, so the text reflects the minutes at that moment.
    const auto firstItem = [&] {
        std::unique_ptr<QMenu> menu(badge->makeMenu());
        return menu->actions()[0]->text();
    };

    signIn(QStringLiteral("demo"));
    // signIn() waits for the account's state only, so the minutes in the label get a wait of their
    // own.
    EXPECT_TRUE(waitFor([&] { return badge->text() == QStringLiteral("demo · 59 min left"); }))
        << badge->text().toStdString();
    EXPECT_EQ(firstItem(), QStringLiteral("59 min left of 1 h 30 min"));
    ScreenHarness::saveScreen(*badge, QStringLiteral("account-badge"), QStringLiteral("signedInLimited"));

    std::unique_ptr<QMenu> menu(badge->makeMenu());
    menu->actions()[2]->trigger();
    ScreenHarness::settle();
    // Both must have no value after the sign-out; a zero would read as a limit that is used up.
    EXPECT_EQ(account->minutesLimit(), std::nullopt);
    EXPECT_EQ(account->minutesLeft(), std::nullopt);

    signIn(QStringLiteral("ana"));
    // A bare name could also mean that the minutes are not there yet. Waiting for the second
    // account request and draining its answer makes the check below meaningful.
    EXPECT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("account")).size() == 2; }));
    drain();
    EXPECT_EQ(badge->text(), QStringLiteral("ana"));
    EXPECT_EQ(firstItem(), QStringLiteral("Unlimited"));
    ScreenHarness::saveScreen(*badge, QStringLiteral("account-badge"), QStringLiteral("signedInUnlimited"));
}

TEST_F(AccountScreenTest, TheBadgeIsEmptyUnlessSignedInWithAName)
{
    auto* badge = new AccountBadge(*account, AccountSession::of(*model).signOut);
    ScreenHarness::Backdrop backdrop(badge);
    // No refresh has run, so the account is still at its first state.
    EXPECT_FALSE(badge->isVisible()) << "checking";
    for (const QString reason : {"pending", "blocked", "unverified", "terms", "signed_out"}) {
        account->apply(reason, {});
        ScreenHarness::settle();
        EXPECT_FALSE(badge->isVisible()) << reason.toStdString();
    }
}

TEST_F(AccountScreenTest, TheBadgeTooltipShowsAMarkupLikeNameAsItIs)
{
    addUser(QStringLiteral("<b>ana</b>"));
    account->saveToken(api->signInToken(QStringLiteral("<b>ana</b>")));
    auto* badge = new AccountBadge(*account, AccountSession::of(*model).signOut);
    refresh();
    ScreenHarness::Backdrop backdrop(badge);
    // As the tooltip draws it: as markup when it looks like markup.
    const QString tip = badge->toolTip();
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    // toPlainText() gives what a reader would see. Tags taken as markup would vanish and leave
    // only "Signed in as ana".
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Signed in as <b>ana</b>"));
}

// Opens the sheet for a signed-in user over a plain window. How the sheet was closed is kept in
// finished, which has no value while the sheet is still open.
class ChangePasswordTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        addUser(QStringLiteral("ana"));
        account->saveToken(api->signInToken(QStringLiteral("ana")));
        refresh();
        owner = new QWidget;
        owner->resize(600, 500);
        owner->show();
        sheet = new ChangePasswordSheet(*account, owner);
        QObject::connect(sheet, &QDialog::finished, [this](int result) { finished = result; });
        // open() returns at once, unlike exec(), so the test can go on and type. The signal is
        // connected before it, so that no result is missed.
        sheet->open();
        ScreenHarness::settle();
    }
    void TearDown() override
    {
        // The sheet's parent window goes while the model and its account still exist; those are
        // members of the fixture and outlive TearDown().
        delete owner;
        AccountScreenTest::TearDown();
    }

    QWidget* owner = nullptr;
    ChangePasswordSheet* sheet = nullptr;
    std::optional<int> finished;
};

TEST_F(ChangePasswordTest, TheButtonWaitsForAValidFormAndReturnDoesTheSame)
{
    // The spaces are part of the password. They must reach the service untrimmed and still be in
    // the field after the error.
    type(sheet->currentField(), QStringLiteral(" old "));
    type(sheet->newField(), QStringLiteral("1234567"));
    type(sheet->confirmField(), QStringLiteral("1234567"));
    EXPECT_FALSE(sheet->changeButton()->isEnabled()) << "seven characters";
    pressReturn(sheet->confirmField());
    // Gives a request sent by mistake time to arrive before the list is expected to be empty.
    drain();
    EXPECT_TRUE(requestsTo(QStringLiteral("password/change")).isEmpty());
    // type() adds to the field, so the new password is now 12345678, eight characters, while the
    // confirmation still has seven and no longer matches.
    type(sheet->newField(), QStringLiteral("8"));
    EXPECT_TRUE(sheet->mismatchLine()->isVisible());
    type(sheet->confirmField(), QStringLiteral("8"));
    EXPECT_FALSE(sheet->mismatchLine()->isVisible());
    EXPECT_TRUE(sheet->changeButton()->isEnabled());
    ScreenHarness::saveScreen(*sheet, QStringLiteral("change-password"), QStringLiteral("form"));
    pressReturn(sheet->confirmField());
    ASSERT_TRUE(waitFor([&] { return !sheet->changeButton()->working(); }));
    // The stand-in knows the password "secret-pass", not " old ".
    EXPECT_EQ(lastBody(QStringLiteral("password/change")).value(u"current").toString(), QStringLiteral(" old "));
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->currentField()->text(), QStringLiteral(" old "));
    ScreenHarness::saveScreen(*sheet, QStringLiteral("change-password"), QStringLiteral("error"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    ScreenHarness::settle();
    EXPECT_EQ(finished, QDialog::Rejected);
}

TEST_F(ChangePasswordTest, ReturnInAnyFieldOfACompleteFormChanges)
{
    type(sheet->newField(), QStringLiteral("brand-new-pass"));
    type(sheet->confirmField(), QStringLiteral("brand-new-pass"));
    // Typed last, so the form becomes complete while the focus is in the current-password field
    // and not in the last one.
    type(sheet->currentField(), password);
    pressReturn(sheet->currentField());
    // Comes before the first answer has been waited for, and must not lead to a second request.
    pressReturn(sheet->currentField());
    ASSERT_TRUE(waitFor([&] { return sheet->done(); }));
    EXPECT_EQ(requestsTo(QStringLiteral("password/change")).size(), 1);
}

TEST_F(ChangePasswordTest, ASuccessShowsDoneWhichReturnCloses)
{
    type(sheet->currentField(), password);
    type(sheet->newField(), QStringLiteral("brand-new-pass"));
    type(sheet->confirmField(), QStringLiteral("brand-new-pass"));
    click(sheet->changeButton());
    ASSERT_TRUE(waitFor([&] { return sheet->done(); }));
    EXPECT_TRUE(sheet->currentField()->text().isEmpty());
    EXPECT_TRUE(sheet->confirmField()->text().isEmpty());
    EXPECT_TRUE(sheet->doneButton()->isVisible());
    EXPECT_FALSE(sheet->cancelButton()->isVisible());
    ScreenHarness::saveScreen(*sheet, QStringLiteral("change-password"), QStringLiteral("done"));
    // Goes to the sheet and not to its button, so the sheet must pass Return on to Done.
    QTest::keyClick(sheet, Qt::Key_Return);
    ScreenHarness::settle();
    EXPECT_EQ(finished, QDialog::Accepted);
    // Read from the service's own store, which shows that the change took place there and not just
    // on the screen.
    EXPECT_EQ(api->store().find(QStringLiteral("ana"))->password, QStringLiteral("brand-new-pass"));
}
