// The operations of the account forms against the stand-in service.

#include "account_fixture.h"

namespace {

using AccountOperationsTest = AccountFixture;
using State = AccountState;
using Error = Account::SignInError;

// The keys under which the account keeps the user name and address in the settings. The tests
// seed, clear and read them directly, so they have to match the account's own spelling.
const QString username = QStringLiteral("accountUsername");
const QString email = QStringLiteral("accountEmail");

// Each row scripts one login reply and signs in as "ann" on a new account, so the outcome rests on
// that reply alone. Success needs both a true "ok" and a token that is text. Anything else reports
// an error, leaves the state at checking and stores no token.
TEST_F(AccountOperationsTest, SignInReadsTheReply)
{
    const struct {
        const char* name;
        const char* reply;
        State expected;
        // None means the sign-in was reported as a success. Unverified, pending and terms still to
        // be agreed to count as success here: they show in the state, not as errors.
        std::optional<QString> error;
        // None where the reply carries no address. The typed login is not taken for one.
        std::optional<QString> storedEmail;
    } cases[] = {
        {"signed in", R"({"ok": true, "token": "t", "username": "Ann", "email": "a@example.org"})",
         State::signedIn("Ann"), std::nullopt, "a@example.org"},
        {"no user name in the reply", R"({"ok": true, "token": "t"})", State::signedIn("ann"), std::nullopt,
         std::nullopt},
        {"unverified without an address", R"({"ok": true, "token": "t", "status": "unverified"})",
         State::unverified(""), std::nullopt, std::nullopt},
        {"unverified", R"({"ok": true, "token": "t", "status": "unverified", "email": "a@example.org"})",
         State::unverified("a@example.org"), std::nullopt, "a@example.org"},
        {"pending", R"({"ok": true, "token": "t", "status": "pending"})", State::pending(), std::nullopt,
         std::nullopt},
        {"terms", R"({"ok": true, "token": "t", "status": "approved", "needs_terms": true})",
         State::needsTerms("ann"), std::nullopt, std::nullopt},
        {"needs_terms not a flag", R"({"ok": true, "token": "t", "needs_terms": "yes"})", State::signedIn("ann"),
         std::nullopt, std::nullopt},
        {"ok without a token", R"({"ok": true, "username": "Ann"})", State::checking(), signInFailedText,
         std::nullopt},
        {"ok without a token, with a message", R"({"ok": true, "error": "Try later."})", State::checking(),
         "Try later.", std::nullopt},
        {"refused", R"({"ok": false, "token": "t", "error": "Wrong password."})", State::checking(),
         "Wrong password.", std::nullopt},
        {"token not text", R"({"ok": true, "token": 7})", State::checking(), signInFailedText, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlast the account made for each row. A name or address left by the row
        // before would otherwise pass for one stored by this row.
        defaults.remove(username);
        defaults.remove(email);
        makeAccount();
        script(QStringLiteral("login"), 200, c.reply);
        // Typed in lower case while some replies say "Ann", which shows whose spelling wins: the
        // reply's if it gives a name, the typed one if not.
        const std::optional<Error> error = run([&](auto done) { account->signIn("ann", "pw", done); });
        EXPECT_EQ(messageOf(error), c.error);
        EXPECT_EQ(account->state(), c.expected);
        // The refused row has a token in its reply too, and it must not be kept.
        EXPECT_EQ(account->storedToken(), c.error ? std::nullopt : std::optional<QString>("t"));
        EXPECT_EQ(storedString(email), c.storedEmail);
        if (!c.error) {
            // Only a signed-in state is sure to carry the user name as its text. For unverified
            // the text is the address and for pending it is no name, so those rows expect the
            // typed "ann".
            EXPECT_EQ(storedString(username), c.expected.kind == State::Kind::signedIn ? c.expected.text : "ann")
                << "the user name is stored whatever the status";
        }
        // Of the states in the table, pending alone makes the account wait for approval; an
        // unverified one waits for the user to enter a code instead.
        EXPECT_EQ(account->isWaiting(), c.expected == State::pending());
    }
}

TEST_F(AccountOperationsTest, SignInAgainstTheService)
{
    addUser(QStringLiteral("ann"), QStringLiteral("pw"));
    makeAccount();
    const auto wrong = run([&](auto done) { account->signIn("ann", "nope", done); });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message, QStringLiteral("The user name or password is wrong."));

    // Signs in with the address that addUser derived from the user name. The state must still say
    // "ann", so the name comes from the reply and not from what was typed.
    EXPECT_FALSE(run([&](auto done) { account->signIn("ann@example.org", "pw", done); }));
    EXPECT_EQ(account->state(), State::signedIn("ann"));
    refresh();  // the token it was given works
    EXPECT_EQ(account->state(), State::signedIn("ann"));
    EXPECT_TRUE(requestsTo(QStringLiteral("account")).last().tokenSent);
}

TEST_F(AccountOperationsTest, SignUpWaitsForTheEmailCode)
{
    makeAccount();
    // Success means the sign-up was accepted, not that the user is signed in: the account is left
    // unverified, with the address the code goes with.
    EXPECT_FALSE(run([&](auto done) { account->signUp("Ann Lee", "ann@example.org", "ann", "pw", done); }));
    EXPECT_EQ(account->state(), State::unverified("ann@example.org"));
    EXPECT_EQ(storedString(email), "ann@example.org");
    EXPECT_EQ(storedString(username), "ann");
    // The token is there before the address is confirmed, because sending the code and asking for
    // another one are requests that carry it.
    EXPECT_TRUE(account->storedToken());
    const QJsonObject body = lastBody(QStringLiteral("signup"));
    // signUp takes no argument for the agreement; the request states it by itself, as a JSON true
    // and not as text.
    EXPECT_EQ(body.value("agree"), QJsonValue(true));
    EXPECT_EQ(body.value("name"), "Ann Lee");
    EXPECT_EQ(body.value("app"), "kelvo");

    // The address differs from the first sign-up, so the user name is the only thing that can
    // clash.
    const auto taken = run([&](auto done) { account->signUp("Other", "other@example.org", "ann", "pw", done); });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->message, QStringLiteral("That user name is taken."));
}

// A sign-up reply needs a token to count as success, like a sign-in. The name in the reply is
// stored in preference to the typed one, and a failed sign-up stores no name.
TEST_F(AccountOperationsTest, SignUpReplies)
{
    const struct {
        const char* reply;
        std::optional<QString> error;
        std::optional<QString> storedName;
    } cases[] = {
        {R"({"ok": true, "token": "t", "username": "ann_1"})", std::nullopt, "ann_1"},
        {R"({"ok": true, "token": "t"})", std::nullopt, "ann"},
        {R"({"ok": true})", didNotWorkText, std::nullopt},
        {R"({"ok": false, "error": "Pick another name."})", "Pick another name.", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Without this the two failing rows would find the "ann" stored by the row before them.
        defaults.remove(username);
        makeAccount();
        script(QStringLiteral("signup"), 200, c.reply);
        const auto error = run([&](auto done) { account->signUp("Ann", "ann@example.org", "ann", "pw", done); });
        EXPECT_EQ(messageOf(error), c.error);
        EXPECT_EQ(storedString(username), c.storedName);
        // None of the replies names an address, so the one in the state is the one that was typed.
        EXPECT_EQ(account->state(), c.error ? State::checking() : State::unverified("ann@example.org"));
    }
}

// Walks through the steps after a sign-up: a wrong code, another code sent, then the right one.
// The address being confirmed does not sign the user in; it leads to waiting for approval.
TEST_F(AccountOperationsTest, EmailCodeLeadsToApproval)
{
    makeAccount();
    ASSERT_FALSE(run([&](auto done) { account->signUp("Ann", "ann@example.org", "ann", "pw", done); }));
    const auto wrong = run([&](auto done) { account->verify("000000", done); });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message, QStringLiteral("That code isn't right."));
    // A wrong code is an error of that one try. The state stays as it was, so the user can enter
    // another.
    EXPECT_EQ(account->state(), State::unverified("ann@example.org"));

    EXPECT_FALSE(run([&](auto done) { account->resendCode(done); }));
    EXPECT_FALSE(run([&](auto done) { account->verify(AccountStore::code, done); }));
    EXPECT_EQ(account->state(), State::pending());
    EXPECT_TRUE(account->isWaiting());
}

// Only the status "approved" leads past pending. A missing or different status after an accepted
// code reads as pending, so even "unverified" does not send the user back to the code.
TEST_F(AccountOperationsTest, EmailCodeReplies)
{
    // A user the service knows, not just some token text: the approved row ends signed in as "ann"
    // though neither its reply nor the settings hold a name, so the name has to come from the
    // service.
    const QString token = addUser(QStringLiteral("ann"));
    const struct {
        const char* name;
        const char* reply;
        State expected;
        // The signed-out row expects none although its reply has a message: the change of state is
        // the whole report. The reason "pending" has no such meaning here and is reported as a
        // plain refusal.
        std::optional<QString> error;
        bool tokenKept;
    } cases[] = {
        {"approved at once: the status decides", R"({"ok": true, "status": "approved"})", State::signedIn("ann"),
         std::nullopt, true},
        {"no status", R"({"ok": true})", State::pending(), std::nullopt, true},
        {"another status", R"({"ok": true, "status": "unverified"})", State::pending(), std::nullopt, true},
        {"signed out", R"({"ok": false, "reason": "signed_out", "error": "Gone."})", State::signedOut(),
         std::nullopt, false},
        {"another reason", R"({"ok": false, "reason": "pending", "error": "Wait."})", State::checking(), "Wait.",
         true},
        {"refused without a message", R"({"ok": false})", State::checking(), didNotWorkText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account with its own token store for each row, since the signed-out row drops the
        // token and a state reached in one row must not carry over.
        makeAccount(token);
        script(QStringLiteral("signup/verify"), 200, c.reply);
        const auto error = run([&](auto done) { account->verify("123456", done); });
        EXPECT_EQ(messageOf(error), c.error);
        EXPECT_EQ(account->state(), c.expected);
        EXPECT_EQ(account->storedToken().has_value(), c.tokenKept);
    }
}

TEST_F(AccountOperationsTest, ForgottenPasswordAndReset)
{
    addUser(QStringLiteral("ann"), QStringLiteral("old"));
    makeAccount();
    EXPECT_FALSE(run([&](auto done) { account->forgotPassword("ann@example.org", done); }));
    // Compares the whole body, so an added or missing field fails too. The address goes out as
    // "login", the field that serves for a user name as well.
    EXPECT_EQ(lastBody(QStringLiteral("password/forgot")),
              (QJsonObject{{"login", "ann@example.org"}, {"app", "kelvo"}}));
    // Asking for a code says nothing about who is signed in, so the state stays where a new
    // account starts.
    EXPECT_EQ(account->state(), State::checking());

    const auto wrong = run([&](auto done) { account->resetPassword("ann@example.org", "999999", "new", done); });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message, QStringLiteral("That code isn't right."));

    // A reset signs in with the user name the service gives and the new password.
    EXPECT_FALSE(run([&](auto done) { account->resetPassword("ann@example.org", AccountStore::code, "new", done); }));
    // The reset was asked for with the address, yet the sign-in that follows uses "ann", which the
    // reply to the reset supplied.
    EXPECT_EQ(lastBody(QStringLiteral("login")).value("username"), "ann");
    EXPECT_EQ(lastBody(QStringLiteral("login")).value("password"), "new");
    EXPECT_EQ(account->state(), State::signedIn("ann"));

    // Its outcome is the sign-in's.
    makeAccount();
    script(QStringLiteral("login"), 200, R"({"ok": false, "error": "Locked for an hour."})");
    const auto failed = run([&](auto done) { account->resetPassword("ann", AccountStore::code, "newer", done); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message, QStringLiteral("Locked for an hour."));

    // A refusal without a message falls back to the general text.
    script(QStringLiteral("password/forgot"), 200, R"({"ok": false})");
    const auto forgot = run([&](auto done) { account->forgotPassword("ann", done); });
    ASSERT_TRUE(forgot);
    EXPECT_EQ(forgot->message, didNotWorkText);
}

TEST_F(AccountOperationsTest, PasswordChange)
{
    const QString token = addUser(QStringLiteral("ann"), QStringLiteral("old"));
    makeAccount(token);
    // Settles the state as signed in first, so the check after the change shows that it stayed so.
    refresh();
    const auto wrong = run([&](auto done) { account->changePassword("wrong", "new", done); });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message, QStringLiteral("The current password is wrong."));
    EXPECT_FALSE(run([&](auto done) { account->changePassword("old", "new", done); }));
    EXPECT_EQ(api->store().find(QStringLiteral("ann"))->password, QStringLiteral("new"));
    EXPECT_EQ(account->state(), State::signedIn("ann"));
    // Changing the password keeps the present sign-in: same state, same token.
    EXPECT_EQ(account->storedToken(), token);

    // Signed out at the service: signs out here and still tells why.
    script(QStringLiteral("password/change"), 401,
           R"({"ok": false, "reason": "signed_out", "error": "Sign in again."})");
    // Unlike entering an e-mail code, where "signed_out" is reported without an error, this passes
    // the message on while it also clears the token and the state. The body is read in spite of
    // status 401.
    const auto signedOut = run([&](auto done) { account->changePassword("new", "newer", done); });
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->message, QStringLiteral("Sign in again."));
    EXPECT_EQ(account->state(), State::signedOut());
    EXPECT_EQ(account->storedToken(), std::nullopt);
}

// The terms load as a whole or not at all. In a block, a missing type becomes "p" and a missing
// text becomes empty, so {} is an empty paragraph. A value that is not text, even under an unknown
// key such as "n", fails the load with all its blocks. The HTTP status plays no part: good terms
// with status 500 are accepted.
TEST_F(AccountOperationsTest, TermsText)
{
    const struct {
        const char* name;
        ScriptedReply reply;
        std::optional<QList<Account::TermsBlock>> blocks;  // none: the load fails
    } cases[] = {
        {"blocks",
         {.body = R"({"version": "7", "blocks": [{"type": "h", "text": "Terms"}, {"text": "Be kind."}, {}]})"},
         QList<Account::TermsBlock>{{0, "h", "Terms"}, {1, "p", "Be kind."}, {2, "p", ""}}},
        {"no blocks", {.body = R"({"version": "7", "blocks": []})"}, QList<Account::TermsBlock>{}},
        {"server error status with good terms", {.status = 500, .body = R"({"version": "7", "blocks": []})"},
         QList<Account::TermsBlock>{}},
        {"a number in a block", {.body = R"({"version": "7", "blocks": [{"text": "a"}, {"type": "p", "n": 1}]})"},
         std::nullopt},
        {"a block that is text", {.body = R"({"version": "7", "blocks": ["a"]})"}, std::nullopt},
        {"blocks not a list", {.body = R"({"version": "7", "blocks": {}})"}, std::nullopt},
        {"no blocks at all", {.body = R"({"version": "7"})"}, std::nullopt},
        {"version a number", {.body = R"({"version": 7, "blocks": []})"}, std::nullopt},
        {"HTML", {.status = 502, .body = "<html></html>"}, std::nullopt},
        {"a list", {.body = "[]"}, std::nullopt},
        {"no reply", closedOnEveryTry, std::nullopt},
    };
    makeAccount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the request log as well as the scripts, so that the first logged request below
        // is the one of this row.
        api->reset();
        api->script(QStringLiteral("terms"), c.reply);
        // The outer optional tells whether the callback has run, the variant how the load ended.
        std::optional<std::variant<Account::Terms, Error>> loaded;
        account->loadTerms([&](const auto& result) { loaded = result; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }));
        if (c.blocks) {
            // Has to stop the row when it fails: std::get on the other alternative would throw.
            ASSERT_TRUE(std::holds_alternative<Account::Terms>(*loaded));
            EXPECT_EQ(std::get<Account::Terms>(*loaded).version, "7");
            EXPECT_EQ(std::get<Account::Terms>(*loaded).blocks, *c.blocks);
        } else {
            ASSERT_TRUE(std::holds_alternative<Error>(*loaded));
            EXPECT_EQ(std::get<Error>(*loaded).message, termsFailedText);
        }
        EXPECT_FALSE(requestsTo(QStringLiteral("terms"))[0].tokenSent);
    }
}

TEST_F(AccountOperationsTest, AgreeingToTheTerms)
{
    const QString token = addUser(QStringLiteral("ann"));
    // addUser agrees to the current terms for the user; clearing that makes the service ask for
    // them.
    api->store().find(QStringLiteral("ann"))->agreedTerms.clear();
    defaults.setValue(username, QStringLiteral("ann"));
    makeAccount(token);
    refresh();
    ASSERT_EQ(account->state(), State::needsTerms("ann"));

    // Keeps the version that was shown to the user, since agreeing names the version that was
    // read.
    std::optional<QString> version;
    account->loadTerms([&](const auto& result) { version = std::get<Account::Terms>(result).version; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return version.has_value(); }));
    // The terms change between reading and agreeing. The version loaded above is now out of date,
    // and the service must turn down an agreement to it.
    api->store().setTerms(QStringLiteral("2"), {});
    const auto changed = run([&](auto done) { account->agreeToTerms(*version, done); });
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->message, QStringLiteral("The Terms of Use have changed. Please read them again."));
    // The refusal leaves the user at the terms, ready to load and read the new ones.
    EXPECT_EQ(account->state(), State::needsTerms("ann"));

    EXPECT_FALSE(run([&](auto done) { account->agreeToTerms(QStringLiteral("2"), done); }));
    EXPECT_EQ(account->state(), State::signedIn("ann"));
    // Asks the service again, to show that the agreement was recorded there and not just in the
    // state here.
    refresh();
    EXPECT_EQ(account->state(), State::signedIn("ann"));
}

// The reason in a refusal decides the outcome. "pending", "signed_out" and "declined" change the
// state and report no error; "changed" or no reason leaves the state alone and reports the
// message, or the general text if there is none.
TEST_F(AccountOperationsTest, TermsAgreementReplies)
{
    const struct {
        const char* name;
        const char* reply;
        State expected;
        // For "declined" the message is not lost: it becomes the text of the signed-out state.
        std::optional<QString> error;
        // Lost in the two outcomes that sign out. Pending keeps it, as the account goes on asking
        // with it.
        bool tokenKept;
    } cases[] = {
        {"agreed", R"({"ok": true, "username": "Ann"})", State::signedIn("Ann"), std::nullopt, true},
        {"agreed without a name", R"({"ok": true})", State::signedIn("stored"), std::nullopt, true},
        {"changed", R"({"ok": false, "reason": "changed"})", State::checking(), didNotWorkText, true},
        {"changed with a message", R"({"ok": false, "reason": "changed", "error": "New terms."})", State::checking(),
         "New terms.", true},
        {"pending", R"({"ok": false, "reason": "pending"})", State::pending(), std::nullopt, true},
        {"signed out", R"({"ok": false, "reason": "signed_out"})", State::signedOut(), std::nullopt, false},
        {"declined", R"({"ok": false, "reason": "declined", "error": "No."})", State::signedOut("No."), std::nullopt,
         false},
        {"refused without a reason", R"({"ok": false, "error": "Later."})", State::checking(), "Later.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.setValue(username, QStringLiteral("stored"));
        // Any text will do as a token here, because the scripted replies do not depend on it.
        makeAccount(QStringLiteral("some-token"));
        script(QStringLiteral("terms/agree"), 200, c.reply);
        const auto error = run([&](auto done) { account->agreeToTerms("1", done); });
        EXPECT_EQ(messageOf(error), c.error);
        EXPECT_EQ(account->state(), c.expected);
        EXPECT_EQ(account->storedToken().has_value(), c.tokenKept);
        // A name in this reply is shown but not stored: after the first row the state says "Ann"
        // and the settings still say "stored".
        EXPECT_EQ(storedString(username), "stored");
    }
    EXPECT_TRUE(requestsTo(QStringLiteral("terms/agree"))[0].tokenSent);
    EXPECT_EQ(lastBody(QStringLiteral("terms/agree")), (QJsonObject{{"version", "1"}}));

    // Without a token there is nothing to agree with.
    api->reset();
    makeAccount();
    // No error either: the account goes straight to signed out, and the empty log shows that it
    // did so without a request.
    EXPECT_FALSE(run([&](auto done) { account->agreeToTerms("1", done); }));
    EXPECT_EQ(account->state(), State::signedOut());
    EXPECT_TRUE(api->requests().isEmpty());

    // Gives the same account a token, without which the next call would end before it reached the
    // service.
    account->saveToken(QStringLiteral("some-token"));
    api->script(QStringLiteral("terms/agree"), closedOnEveryTry);
    const auto unreachable = run([&](auto done) { account->agreeToTerms("1", done); });
    ASSERT_TRUE(unreachable);
    EXPECT_EQ(unreachable->message, unreachableText);
}

// The service may have acted on a request whose connection ended before
// its reply: one that changes the account never reaches it twice, and
// fails as unreachable. A sign-in may go out once more.
TEST_F(AccountOperationsTest, ARequestCutOffBeforeItsReplyIsNotSentAgain)
{
    using Done = Account::Done;
    const struct {
        const char* path;
        // Takes the account as an argument because each row makes a new one.
        std::function<void(Account&, Done)> operation;
        // How often the request may arrive. Sending a sign-in twice does no harm, so it may be
        // repeated once; a second sign-up or password change could act twice.
        qsizetype mostSent;
    } cases[] = {
        {"signup", [](Account& a, Done done) { a.signUp("Ann", "ann@example.org", "ann", "password", done); }, 1},
        {"signup/verify", [](Account& a, Done done) { a.verify("123456", done); }, 1},
        {"signup/resend", [](Account& a, Done done) { a.resendCode(done); }, 1},
        {"password/forgot", [](Account& a, Done done) { a.forgotPassword("ann", done); }, 1},
        {"password/reset", [](Account& a, Done done) { a.resetPassword("ann", "123456", "password", done); }, 1},
        {"password/change", [](Account& a, Done done) { a.changePassword("secret", "password", done); }, 1},
        {"terms/agree", [](Account& a, Done done) { a.agreeToTerms("1", done); }, 1},
        {"login", [](Account& a, Done done) { a.signIn("ann", "secret", done); }, 2},
    };
    const QString token = addUser(QStringLiteral("ann"));
    for (const auto& c : cases) {
        // Qt's connections start afresh: it gives up its repeats per connection.
        makeAccount(token);
        // Drops the closings left over from the row before and its logged requests, so the count
        // below starts from zero.
        api->reset();
        api->script(QString::fromLatin1(c.path), closedOnEveryTry);
        const auto error = run([&](auto done) { c.operation(*account, done); });
        EXPECT_EQ(messageOf(error), unreachableText) << c.path;
        const qsizetype sent = requestsTo(QString::fromLatin1(c.path)).size();
        // At least one must arrive, or the error could come from a request that never went out.
        EXPECT_GE(sent, 1) << c.path;
        EXPECT_LE(sent, c.mostSent) << c.path;
    }
}

}  // namespace

namespace {

// The same account, so the same kept-alive connection, goes on from a
// request that was answered to one whose connection ends unanswered, to a
// slow answer, and to a sign-in that gets through on its second try.
TEST_F(AccountOperationsTest, AKeptAliveConnectionSendsEachRequestAsAllowed)
{
    const QString token = addUser(QStringLiteral("ann"));
    makeAccount(token);
    // Opens the connection that the requests below find already in use. Without it the resend
    // would start on a fresh one.
    refresh();
    api->reset();
    api->script(QStringLiteral("signup/resend"), closedOnEveryTry);
    EXPECT_EQ(messageOf(run([&](auto done) { account->resendCode(done); })), unreachableText);
    EXPECT_EQ(requestsTo(QStringLiteral("signup/resend")).size(), 1);

    api->reset();
    // Half a second is slow but within the normal time-out: the account has to wait for the answer
    // and not send the change again.
    api->script(QStringLiteral("password/change"),
                {.status = 200, .body = R"({"ok": true})", .delay = std::chrono::milliseconds(500)});
    EXPECT_EQ(run([&](auto done) { account->changePassword("secret", "password", done); }), std::nullopt);
    EXPECT_EQ(requestsTo(QStringLiteral("password/change")).size(), 1);

    api->reset();
    api->script(QStringLiteral("login"), {.close = true});
    EXPECT_EQ(run([&](auto done) { account->signIn("ann", "secret", done); }), std::nullopt);
    // One request that was cut off and one repeat.
    EXPECT_EQ(requestsTo(QStringLiteral("login")).size(), 2);
}

}  // namespace
