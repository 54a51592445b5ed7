#include "account_screen_fixture.h"

#include "ui/account/account_entry.h"
#include "ui/account/blocked_card.h"
#include "ui/account/code_field.h"
#include "ui/account/forgot_password_form.h"
#include "ui/account/form_parts.h"
#include "ui/account/sign_in_form.h"
#include "ui/account/sign_up_form.h"
#include "ui/account/terms_agreement.h"
#include "ui/account/verify_email_form.h"
#include "ui/account/waiting_for_approval.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/motion.h"
#include "ui/kit/symbol_icon.h"

#include <QPainter>
#include <QScopeGuard>

using Approval = StandInAccount::Approval;

namespace {

// Finds a button by the words on it, taking the first visible match below root. Hidden buttons are
// passed over, and since a widget counts as visible only when its parents are shown too, the gate
// has to be on screen first.
QAbstractButton* buttonNamed(QWidget* root, const QString& label)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // A CapsuleButton is asked for its label() and other buttons for their text(); the cast
        // gives null for those others.
        const auto* capsule = qobject_cast<CapsuleButton*>(button);
        if ((capsule ? capsule->label() : button->text()) == label && button->isVisible())
            return button;
    }
    return nullptr;
}

}  // namespace

TEST_F(AccountScreenTest, NothingCoversTheWindowWhileCheckingOrSignedIn)
{
    // The gate is built by hand here because the test wants it while the account is still
    // checking, before anything has asked the service.
    gate = new AccountGate({.account = *account, .session = AccountSession::of(*model), .defaults = defaults}, *model);
    window = gate;
    gate->resize(900, 700);
    gate->show();
    ScreenHarness::settle();
    EXPECT_EQ(account->state().kind, AccountState::Kind::checking);
    EXPECT_EQ(gate->screen(), nullptr);

    addUser(QStringLiteral("ana"));
    // A token saved beforehand plays the part of an earlier sign-in: refresh() then takes the
    // account from checking to signedIn without a form in between.
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    refresh();
    EXPECT_EQ(account->state(), AccountState::signedIn(QStringLiteral("ana")));
    EXPECT_EQ(gate->screen(), nullptr);
}

// Signing in through the form, with typing and clicks, lands on the card of
// the state the account is in.
struct SignInCase {
    const char* name;
    Approval approval;
    // Whether the user has already agreed to the terms; false holds back even an approved user, as
    // the needsTerms case shows.
    bool agreed;
    AccountState::Kind state;
    const char* screen;  // the class in the card, or "" for none
};

class SignInLandsOn : public AccountScreenTest, public testing::WithParamInterface<SignInCase> {};

TEST_P(SignInLandsOn, TheCardOfTheAccountsState)
{
    const SignInCase& c = GetParam();
    addUser(QStringLiteral("ana"), c.approval, c.agreed);
    showGate();
    auto* form = screen<SignInForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->reasonBanner()->isVisible());
    type(form->usernameField(), QStringLiteral("ana"));
    type(form->passwordField(), password);
    click(form->signInButton());
    // The account's state changes first and the card follows it, so the test waits for the state
    // and then lets the window settle before looking at the card.
    ASSERT_TRUE(waitFor([&] { return account->state().kind == c.state; }));
    ScreenHarness::settle();
    // With no card the name stays a null QString, which compares equal to the empty string that
    // the approved case expects.
    const QString shown = gate->screen() ? QString::fromLatin1(gate->screen()->metaObject()->className()) : QString();
    EXPECT_EQ(shown, QString::fromLatin1(c.screen));
    const bool signedIn = c.state == AccountState::Kind::signedIn;
    // The engine may start only for a user who is let in; the three cases that end on a card must
    // leave it alone.
    EXPECT_EQ(engine->starts, signedIn ? 1 : 0);
    drain();
    EXPECT_EQ(updates->checks, signedIn ? 1 : 0);
    // The name is remembered in all four cases, also when the password was right but the account
    // is held back by a card.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("accountUsername")), QStringLiteral("ana"));
}

// The three cases with agreed set differ only in approval, and needsTerms differs from approved
// only in agreed, so each row shows what one setting does. The lambda makes the row's name the end
// of the test name, so names have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, SignInLandsOn,
    testing::Values(SignInCase{"approved", Approval::approved, true, AccountState::Kind::signedIn, ""},
                    SignInCase{"unverified", Approval::unverified, true, AccountState::Kind::unverified,
                               "VerifyEmailForm"},
                    SignInCase{"pending", Approval::pending, true, AccountState::Kind::pending, "WaitingForApproval"},
                    SignInCase{"needsTerms", Approval::approved, false, AccountState::Kind::needsTerms,
                               "TermsAgreement"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountScreenTest, CardsTakeTheirSizesAndABlockedAccountShowsItsMessage)
{
    showGate();
    EXPECT_EQ(gate->card()->width(), 440);
    // apply() puts the account into a state directly; no user was added to the service for this
    // test.
    account->apply(QStringLiteral("terms"), {});
    ASSERT_NE(screen<TermsAgreement>(), nullptr);
    EXPECT_EQ(gate->card()->size(), QSize(680, 620));
    account->apply(QStringLiteral("blocked"), QStringLiteral("Your minutes are used up."));
    auto* blocked = screen<BlockedCard>();
    ASSERT_NE(blocked, nullptr);
    // Back from 680 to 440: the width belongs to the card being shown and isn't left over from the
    // terms card before it.
    EXPECT_EQ(gate->card()->width(), 440);
    EXPECT_FALSE(blocked->saveRow()->isVisible()) << "no transcript, nothing to save";
    account->apply(QStringLiteral("blocked"), QStringLiteral("Another message."));
    // Comparing pointers tells a card that was updated from a new one that merely looks the same.
    EXPECT_EQ(screen<BlockedCard>(), blocked) << "the same card shows the new message";
    EXPECT_NE(buttonNamed(blocked, QStringLiteral("Sign out")), nullptr);
    click(buttonNamed(blocked, QStringLiteral("Sign out")));
    EXPECT_TRUE(waitFor([&] { return screen<SignInForm>() != nullptr; }));
    // Signing out by one's own click needs no explanation, so the banner stays hidden, unlike
    // after a signed_out state that comes with a message.
    EXPECT_FALSE(screen<SignInForm>()->reasonBanner()->isVisible());
}

TEST_F(AccountScreenTest, TheBlockedCardOffersTheSaveRowOnceATranscriptArrives)
{
    showGate();
    account->apply(QStringLiteral("blocked"), QStringLiteral("Your minutes are used up."));
    auto* blocked = screen<BlockedCard>();
    ASSERT_NE(blocked, nullptr);
    EXPECT_FALSE(blocked->saveRow()->isVisible());
    // The transcript arrives while the blocked card is already up, so the row has to follow the
    // model; reading the model once when the card is made would not be enough.
    model->setRun(RunState::running);
    model->receiveText(QStringLiteral("Hello"), QString());
    model->setRun(RunState::finished);
    ScreenHarness::settle();
    EXPECT_TRUE(blocked->saveRow()->isVisible());
}

TEST_F(AccountScreenTest, ANewReasonKeepsTheScreenAndWhatWasTyped)
{
    showGate();
    account->apply(QStringLiteral("signed_out"), QStringLiteral("You were signed out."));
    auto* form = screen<SignInForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->reasonBanner()->isVisible());
    type(form->usernameField(), QStringLiteral("typed"));
    // The state is the same as before and only the reason differs. A gate that rebuilt its card on
    // each change would lose the typed name here, which is why both the pointer and the text are
    // checked.
    account->apply(QStringLiteral("signed_out"), QStringLiteral("Signed in elsewhere."));
    EXPECT_EQ(screen<SignInForm>(), form);
    EXPECT_EQ(form->usernameField()->text(), QStringLiteral("typed"));
    EXPECT_EQ(form->reasonBanner()->text(), QStringLiteral("Signed in elsewhere."));
}

TEST_F(AccountScreenTest, GoingToCreateAndBackGivesAFreshFormWithTheSavedName)
{
    // Has to be set before showGate(), because the form takes the saved name when it is made.
    defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("saved"));
    showGate();
    auto* form = screen<SignInForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->usernameField()->text(), QStringLiteral("saved"));
    EXPECT_TRUE(form->passwordField()->hasFocus()) << "a saved name sends the focus to the password";
    // The field now gets a name that differs from the saved one; otherwise the last check couldn't
    // tell a fresh form from the old one. It also shows that a name that was only typed isn't
    // saved.
    form->usernameField()->clear();
    type(form->usernameField(), QStringLiteral("other"));
    click(buttonNamed(form, QStringLiteral("Create an account")));
    ASSERT_NE(screen<SignUpForm>(), nullptr);
    click(buttonNamed(screen<SignUpForm>(), QStringLiteral("Back to sign in")));
    auto* fresh = screen<SignInForm>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->usernameField()->text(), QStringLiteral("saved"));
}

TEST_F(AccountScreenTest, SignInTrimsTheNameNotThePasswordAndKeepsThePasswordAfterAFailure)
{
    addUser(QStringLiteral("ana"));
    showGate();
    auto* form = screen<SignInForm>();
    EXPECT_TRUE(form->usernameField()->hasFocus());
    // The name trims to nothing, so the button stays disabled although the password field is
    // filled.
    type(form->usernameField(), QStringLiteral(" \t "));
    type(form->passwordField(), QStringLiteral(" wrong "));
    EXPECT_FALSE(form->signInButton()->isEnabled()) << "a name of spaces and tabs";
    form->usernameField()->clear();
    type(form->usernameField(), QStringLiteral("\tana  "));
    // The name goes out as \"ana\" without its tab and spaces, while the password keeps the space
    // at either end, since spaces may be part of a password.
    pressReturn(form->passwordField());
    ASSERT_TRUE(waitFor([&] { return form->errorLine()->isVisible(); }));
    EXPECT_EQ(lastBody(QStringLiteral("login")).value(u"username").toString(), QStringLiteral("ana"));
    EXPECT_EQ(lastBody(QStringLiteral("login")).value(u"password").toString(), QStringLiteral(" wrong "));
    EXPECT_EQ(form->errorLine()->text(), QStringLiteral("The user name or password is wrong."));
    // The password stays in the field after the failure so that it can be corrected instead of
    // typed again.
    EXPECT_EQ(form->passwordField()->text(), QStringLiteral(" wrong "));
    EXPECT_EQ(account->state().kind, AccountState::Kind::signedOut);
}

TEST_F(AccountScreenTest, ReturnPressedTwiceSignsInOnce)
{
    addUser(QStringLiteral("ana"));
    // The delay of 300 ms keeps the first request open, so the working state can be observed and
    // the second Return falls into it. The scripted refusal answers even the right password, and
    // its own words have to show up in the error line.
    api->script(QStringLiteral("login"), {.status = 401, .body = R"({"error":"Slow no."})",
                                          .delay = std::chrono::milliseconds(300)});
    showGate();
    auto* form = screen<SignInForm>();
    type(form->usernameField(), QStringLiteral("ana"));
    type(form->passwordField(), password);
    pressReturn(form->passwordField());
    pressReturn(form->passwordField());
    EXPECT_TRUE(form->signInButton()->working());
    EXPECT_FALSE(form->signInButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !form->signInButton()->working(); }));
    // Gives a wrongly sent second request time to arrive before the count.
    drain();
    EXPECT_EQ(requestsTo(QStringLiteral("login")).size(), 1);
    EXPECT_EQ(form->errorLine()->text(), QStringLiteral("Slow no."));
}

// Without a keyring the sign-in can't outlive the program: the form says
// so, once, under itself, and signing in works all the same.
class AccountScreenWithoutKeyring : public AccountScreenTest {
protected:
    // The bus address is replaced before the store is made, so the store never gets to see a real
    // keyring of the machine that runs the tests.
    std::unique_ptr<TokenStore> tokenStore() override
    {
        // No Secret Service answers on a bus that is not there.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelvo-test-bus");
        return TokenStore::inKeychain(QStringLiteral("example.kelvo.test.nobus"));
    }
    void TearDown() override
    {
        // The base class clears up first, while the replaced address is still in force; only then
        // does the environment get its old value back for the tests that follow.
        AccountScreenTest::TearDown();
        // Null means that the variable was not set at all, so it is removed again. A variable that
        // was set but empty gives an empty array that isn't null, and is put back as empty.
        if (bus.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    }
    // Read while the fixture is being constructed, before tokenStore() overwrites the variable, so
    // it holds the value to go back to.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
};

TEST_F(AccountScreenWithoutKeyring, TheSignInFormSaysTheSignInCantBeKept)
{
    const QString cantKeep = QStringLiteral("Your sign-in can't be kept: no keyring is running.");
    addUser(QStringLiteral("ana"));
    showGate();
    auto* form = screen<SignInForm>();
    ASSERT_NE(form, nullptr);
    // The note is waited for, since it need not be there yet when the form first shows.
    ASSERT_TRUE(waitFor([&] { return form->keyringNote()->isVisible(); }));
    EXPECT_EQ(form->keyringNote()->text(), cantKeep);
    int told = 0;
    // Goes through the labels of the whole gate, not only the form, so that a second notice
    // elsewhere would be counted. Each comparison adds 0 or 1.
    for (const QLabel* label : gate->findChildren<QLabel*>())
        told += label->isVisible() && label->text() == cantKeep;
    EXPECT_EQ(told, 1);
    // geometry() is relative to the parent widget, so this comparison holds as long as the note
    // and the button have the same parent.
    EXPECT_GT(form->keyringNote()->geometry().top(), form->signInButton()->geometry().bottom()) << "under the form";
    ScreenHarness::saveScreen(*window, QStringLiteral("account"), QStringLiteral("sign-in-without-keyring"));

    type(form->usernameField(), QStringLiteral("ana"));
    type(form->passwordField(), password);
    pressReturn(form->passwordField());
    EXPECT_TRUE(waitFor([&] { return account->state().kind == AccountState::Kind::signedIn; }));
}

TEST_F(AccountScreenTest, WithAKeyringTheSignInFormSaysNothingOfIt)
{
    showGate();
    auto* form = screen<SignInForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->keyringNote()->isVisible());
}

// Which input lets the create button go, and what is sent.
struct SignUpCase {
    const char* name;
    const char* fullName;
    const char* email;
    const char* userName;
    const char* password;
    bool agree;
    // The expected outcome: whether the button is enabled and, equally, whether Return sends a
    // request.
    bool enabled;
};

class SignUpRules : public AccountScreenTest, public testing::WithParamInterface<SignUpCase> {};

TEST_P(SignUpRules, EnableTheButton)
{
    const SignUpCase& c = GetParam();
    showGate();
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Create an account")));
    auto* form = screen<SignUpForm>();
    ASSERT_NE(form, nullptr);
    type(form->nameField(), QString::fromUtf8(c.fullName));
    type(form->emailField(), QString::fromUtf8(c.email));
    type(form->usernameField(), QString::fromUtf8(c.userName));
    type(form->passwordField(), QString::fromUtf8(c.password));
    // The click is aimed at the left end of the box, 6 pixels in and at half height, and not at
    // the middle of the widget, which can lie beyond the part that takes clicks.
    if (c.agree)
        QTest::mouseClick(form->agreeBox(), Qt::LeftButton, {}, QPoint(6, form->agreeBox()->height() / 2));
    EXPECT_EQ(form->createButton()->isEnabled(), c.enabled);
    // Return is a second way to submit, so it has to obey the same rules as the button: one
    // request when enabled, none otherwise.
    pressReturn(form->passwordField());
    drain();
    EXPECT_EQ(requestsTo(QStringLiteral("signup")).size(), c.enabled ? 1 : 0);
}

// Each row after the first changes one field of the complete one. \"  an  \" has six characters
// but trims to two, which is too short where \"ana\" with three is enough. Seven password
// characters are one too few, yet eight spaces pass, because the password isn't trimmed, whereas a
// full name of three spaces counts as empty. For the email, \"a@b\" passes and \"ab\" does not, so
// the @ makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignUpRules,
    testing::Values(SignUpCase{"complete", "Ana", "a@b", "ana", "12345678", true, true},
                    SignUpCase{"nameOfSpaces", "   ", "a@b", "ana", "12345678", true, false},
                    SignUpCase{"noAt", "Ana", "ab", "ana", "12345678", true, false},
                    SignUpCase{"twoLetterName", "Ana", "a@b", "  an  ", "12345678", true, false},
                    SignUpCase{"sevenCharacters", "Ana", "a@b", "ana", "1234567", true, false},
                    SignUpCase{"eightSpaces", "Ana", "a@b", "ana", "        ", true, true},
                    SignUpCase{"notAgreed", "Ana", "a@b", "ana", "12345678", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountScreenTest, SignUpSendsTrimmedFieldsAndMovesToTheCode)
{
    showGate();
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Create an account")));
    auto* form = screen<SignUpForm>();
    type(form->nameField(), QStringLiteral("  Ana Lee\t"));
    type(form->emailField(), QStringLiteral(" ana@example.org "));
    type(form->usernameField(), QStringLiteral("  ana "));
    type(form->passwordField(), QStringLiteral(" pass word "));
    QTest::mouseClick(form->agreeBox(), Qt::LeftButton, {}, QPoint(6, form->agreeBox()->height() / 2));
    pressReturn(form->passwordField());
    // The second Return falls into the running request and must not create the account twice.
    pressReturn(form->passwordField());
    ASSERT_TRUE(waitFor([&] { return screen<VerifyEmailForm>() != nullptr; }));
    EXPECT_EQ(requestsTo(QStringLiteral("signup")).size(), 1);
    const QJsonObject body = lastBody(QStringLiteral("signup"));
    EXPECT_EQ(body.value(u"name").toString(), QStringLiteral("Ana Lee"));
    EXPECT_EQ(body.value(u"email").toString(), QStringLiteral("ana@example.org"));
    EXPECT_EQ(body.value(u"username").toString(), QStringLiteral("ana"));
    EXPECT_EQ(body.value(u"password").toString(), QStringLiteral(" pass word "));
    // The state carries the address as it was sent, without the spaces around it, so the next card
    // can name it correctly.
    EXPECT_EQ(account->state(), AccountState::unverified(QStringLiteral("ana@example.org")));
}

TEST_F(AccountScreenTest, TheTermsLinkOfTheSignUpFormOpensTheTermsPage)
{
    showGate();
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Create an account")));
    auto* form = screen<SignUpForm>();
    QLabel* sentence = nullptr;
    // The sentence is found by the end of its link in the rich text, which sets it apart from
    // labels that only mention the terms.
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Terms of Use</a>")))
            sentence = label;
    ASSERT_NE(sentence, nullptr);
    // The signal is emitted directly, so the test can also send a link that the sentence doesn't
    // contain. Only the terms page may be opened; the link to a local file has to be dropped, and
    // comparing the whole list proves both.
    emit sentence->linkActivated(QStringLiteral("https://kelvo.app/terms"));
    emit sentence->linkActivated(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://kelvo.app/terms"))});
}

TEST_F(AccountScreenTest, TheWordsBesideTheTermsBoxTickItAndTheLinkOpensTheTerms)
{
    showGate();
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Create an account")));
    auto* form = screen<SignUpForm>();
    QLabel* sentence = form->agreeSentence();
    const QFontMetrics metrics(sentence->font());
    const int middle = sentence->height() / 2;
    QTest::mouseClick(sentence, Qt::LeftButton, {}, QPoint(metrics.horizontalAdvance(QStringLiteral("I ag")), middle));
    EXPECT_TRUE(form->agreeBox()->isChecked()) << "\"I agree to the\" ticks the box";
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("sign-up-agreed"));
    // Two pixels in is the first letter of the sentence, still outside the link, so this click
    // toggles the box back.
    QTest::mouseClick(sentence, Qt::LeftButton, {}, QPoint(2, middle));
    EXPECT_FALSE(form->agreeBox()->isChecked()) << "and unticks it";
    // The width up to the end of \"Terms\" puts the click inside the link \"Terms of Use\", past
    // the plain words.
    const int link = metrics.horizontalAdvance(QStringLiteral("I agree to the Terms"));
    QTest::mouseClick(sentence, Qt::LeftButton, {}, QPoint(link, middle));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://kelvo.app/terms"))});
    EXPECT_FALSE(form->agreeBox()->isChecked()) << "the link leaves the box alone";
}

TEST_F(AccountScreenTest, PastingACodeWithASpaceConfirmsOnce)
{
    addUser(QStringLiteral("ana"), Approval::unverified);
    // With the token of an unverified user already saved, the gate opens straight on the code
    // form, without signing in first.
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* form = screen<VerifyEmailForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->codeField()->hasFocus());
    // insert() delivers all seven characters at once, as pasting does. The field drops the space
    // and keeps 123456, and the sixth digit starts the confirmation without a click or Return.
    form->codeField()->insert(QStringLiteral("123 456"));
    EXPECT_EQ(form->codeField()->text(), QStringLiteral("123456"));
    EXPECT_TRUE(form->confirmButton()->working());
    EXPECT_FALSE(form->resendButton()->isEnabled());
    // The code is already on its way, so this Return must not send it again; the count of one
    // below depends on that.
    pressReturn(form->codeField());
    ASSERT_TRUE(waitFor([&] { return account->state().kind != AccountState::Kind::unverified; }));
    drain();
    EXPECT_EQ(requestsTo(QStringLiteral("signup/verify")).size(), 1);
    EXPECT_EQ(lastBody(QStringLiteral("signup/verify")).value(u"code").toString(), QStringLiteral("123456"));
}

TEST_F(AccountScreenTest, TheCodeFieldKeepsSixDigitsAndAWrongCodeEmptiesIt)
{
    addUser(QStringLiteral("ana"), Approval::unverified);
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* form = screen<VerifyEmailForm>();
    // Of the seven characters typed, only 1, 2, 3 and 4 are digits, so the field holds four and is
    // two short of a full code.
    type(form->codeField(), QStringLiteral("1a2-3 4"));
    EXPECT_EQ(form->codeField()->text(), QStringLiteral("1234"));
    pressReturn(form->codeField());
    drain();
    EXPECT_TRUE(requestsTo(QStringLiteral("signup/verify")).isEmpty()) << "four digits send nothing";
    // Only two of the four zeros still fit, which gives 123400. That completes the code and sends
    // it, so no Return follows here.
    type(form->codeField(), QStringLiteral("0000"));
    EXPECT_EQ(form->codeField()->text(), QStringLiteral("123400"));
    ASSERT_TRUE(waitFor([&] { return form->messageLine()->error().has_value(); }));
    // A wrong code is cleared away so that the next one can be entered at once; a full field would
    // take no more digits.
    EXPECT_TRUE(form->codeField()->text().isEmpty());
    click(form->resendButton());
    ASSERT_TRUE(waitFor([&] { return form->resendButton()->isEnabled(); }));
    EXPECT_EQ(form->messageLine()->text(),
              QStringLiteral("A new code is on its way. Use the code in the newest email; earlier codes stop working."));
}

// Pixels inside the field's frame in the half-bright grey of its
// placeholder: clearly lighter than the field, clearly darker than typed
// text. The field is seen on a dark card, as on the screen.
static int placeholderPixels(QLineEdit& field)
{
    QImage picture(field.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        // The painter lives in a block of its own so that it has finished with the picture before
        // the pixels are read.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, field.grab());
    }
    // Four pixels are cut off on each side, which leaves out the frame, whose greys would
    // otherwise be counted.
    const QRect inside = picture.rect().adjusted(4, 4, -4, -4);
    // The background is sampled at the left edge at half height, which relies on no letter being
    // drawn there.
    const int ground = qGray(picture.pixel(inside.left(), inside.center().y()));
    const int text = qGray(field.palette().color(QPalette::Text).rgb());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int grey = qGray(picture.pixel(x, y));
            // Both limits are exclusive. For example, with a background of 30 and a text colour of
            // 230, greys from 81 to 179 count.
            if (grey > ground + 50 && grey < text - 50)
                ++count;
        }
    return count;
}

TEST_F(AccountScreenTest, TheCodePlaceholderShowsUntilTheFirstDigit)
{
    addUser(QStringLiteral("ana"), Approval::unverified);
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* form = screen<VerifyEmailForm>();
    ASSERT_NE(form, nullptr);
    QLineEdit& field = *form->codeField();
    ASSERT_TRUE(field.hasFocus());
    ASSERT_EQ(field.placeholderText(), QStringLiteral("Code"));
    EXPECT_GT(placeholderPixels(field), 150) << "the word Code shows in the focused field";
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("verify-placeholder"));
    type(&field, QStringLiteral("1"));
    // The limit is 60 and not zero, because the smoothed edges of the typed digit have in-between
    // greys that fall into the same band.
    EXPECT_LT(placeholderPixels(field), 60) << "gone with the first digit";
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_GT(placeholderPixels(field), 150) << "back once the field is empty again";
}

TEST_F(AccountScreenTest, TermsThatChangedAreReloadedAndTheNewVersionIsAgreedTo)
{
    addUser(QStringLiteral("ana"), Approval::approved, false);
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* card = screen<TermsAgreement>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitFor([&] { return card->terms().has_value(); }));
    // Copied now, because the card replaces its terms when it loads them again.
    const QString first = card->terms()->version;
    // The terms change at the service while the card still shows the earlier ones, so the first
    // click agrees to a version that is no longer current.
    api->store().setTerms(QStringLiteral("v-next"),
                          QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("p")},
                                                 {QStringLiteral("text"), QStringLiteral("New **terms**.")}}});
    click(card->agreeButton());
    // The button keeps working until the new terms are loaded, so once it stops, the message and
    // the new version can both be checked.
    ASSERT_TRUE(waitFor([&] { return !card->agreeButton()->working(); }));
    EXPECT_EQ(lastBody(QStringLiteral("terms/agree")).value(u"version").toString(), first);
    EXPECT_EQ(card->errorLine()->text(), QStringLiteral("The Terms of Use have changed. Please read them again."));
    // One request was made when the card opened and one after the refusal.
    EXPECT_EQ(requestsTo(QStringLiteral("terms")).size(), 2);
    ASSERT_TRUE(card->terms().has_value());
    EXPECT_EQ(card->terms()->version, QStringLiteral("v-next"));
    EXPECT_EQ(account->state().kind, AccountState::Kind::needsTerms);
    // Return on the card does the same as the agree button, and this time it sends the version
    // that was loaded again.
    pressReturn(card);
    ASSERT_TRUE(waitFor([&] { return account->state().kind == AccountState::Kind::signedIn; }));
    EXPECT_EQ(lastBody(QStringLiteral("terms/agree")).value(u"version").toString(), QStringLiteral("v-next"));
    EXPECT_EQ(gate->screen(), nullptr);
    EXPECT_EQ(engine->starts, 1);
}

TEST_F(AccountScreenTest, TermsBlocksAreDrawnByKindWithMarksOnlyOutsideHeadings)
{
    api->store().setTerms(
        QStringLiteral("v2"),
        QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("h")},
                               {QStringLiteral("text"), QStringLiteral("1. **Use**")}},
                   QJsonObject{{QStringLiteral("text"), QStringLiteral("See [the page](https://kelvo.app/p).")}},
                   QJsonObject{{QStringLiteral("type"), QStringLiteral("li")},
                               {QStringLiteral("text"), QStringLiteral("*One* <b>two</b>")}}});
    addUser(QStringLiteral("ana"), Approval::approved, false);
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* card = screen<TermsAgreement>();
    // The terms come by request, so the labels for the blocks are there only after this wait.
    ASSERT_TRUE(waitFor([&] { return card->terms().has_value(); }));
    QStringList texts;
    for (QLabel* label : card->blocksView()->findChildren<QLabel*>())
        texts << label->text();
    // A heading is shown as written: its asterisks stay and don't turn into bold text.
    EXPECT_TRUE(texts.contains(QStringLiteral("1. **Use**"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("•")));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
        // In a list item *One* becomes italic, but the <b> tags from the service are escaped and
        // show as plain characters, so the text can't bring its own markup. endsWith() leaves room
        // for whatever the label puts in front.
        return t.endsWith(QStringLiteral("<i>One</i> &lt;b&gt;two&lt;/b&gt;"));
    }));
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("terms"));
    click(buttonNamed(card, QStringLiteral("Open in browser")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://kelvo.app/terms"))});
}

TEST_F(AccountScreenTest, TheForgottenPasswordFlowSignsInOnce)
{
    addUser(QStringLiteral("ana"));
    defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("ana"));
    showGate();
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Forgot password?")));
    auto* form = screen<ForgotPasswordForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->loginField()->text(), QStringLiteral("ana"));
    EXPECT_TRUE(form->loginField()->hasFocus());
    // The two spaces are added to the \"ana\" that was filled in, and the request below shows that
    // they are trimmed off again.
    type(form->loginField(), QStringLiteral("  "));
    pressReturn(form->loginField());
    pressReturn(form->loginField());
    // sent() tells that the form has moved on to the code, and the button has to be idle too
    // before the second half can begin.
    ASSERT_TRUE(waitFor([&] { return form->sent() && !form->primaryButton()->working(); }));
    EXPECT_EQ(requestsTo(QStringLiteral("password/forgot")).size(), 1);
    EXPECT_EQ(lastBody(QStringLiteral("password/forgot")).value(u"login").toString(), QStringLiteral("ana"));
    EXPECT_FALSE(form->messageLine()->isVisible()) << "the first code brings no note";
    EXPECT_TRUE(form->codeField()->hasFocus());

    // Eight digits arrive among other characters; the first six are kept, and a full code moves
    // the focus on to the password.
    form->codeField()->insert(QStringLiteral("12-34 56 78x"));
    EXPECT_EQ(form->codeField()->text(), QStringLiteral("123456"));
    EXPECT_TRUE(form->passwordField()->hasFocus());
    type(form->passwordField(), QStringLiteral("new-password"));
    // Return in the password field only moves on to the confirmation; it doesn't submit yet.
    pressReturn(form->passwordField());
    EXPECT_TRUE(form->confirmField()->hasFocus());
    // One letter short of the password, so the mismatch shows and the button is blocked. The
    // Return that follows must send nothing, and the \"d\" then makes the two fields equal.
    type(form->confirmField(), QStringLiteral("new-passwor"));
    EXPECT_TRUE(form->mismatchLine()->isVisible());
    EXPECT_FALSE(form->primaryButton()->isEnabled());
    pressReturn(form->confirmField());
    type(form->confirmField(), QStringLiteral("d"));
    EXPECT_FALSE(form->mismatchLine()->isVisible());
    pressReturn(form->confirmField());
    pressReturn(form->confirmField());
    ASSERT_TRUE(waitFor([&] { return account->state().kind == AccountState::Kind::signedIn; }));
    drain();
    EXPECT_EQ(requestsTo(QStringLiteral("password/reset")).size(), 1);
    // After the reset the form signs in by itself with the new password. Return was pressed twice,
    // yet there is one reset and one login.
    EXPECT_EQ(requestsTo(QStringLiteral("login")).size(), 1);
    EXPECT_EQ(engine->starts, 1);
    EXPECT_EQ(updates->checks, 1);
    EXPECT_EQ(gate->screen(), nullptr);
}

TEST_F(AccountScreenTest, ASecondCodeBringsTheNoteAndAFailureReplacesIt)
{
    addUser(QStringLiteral("ana"));
    showGate();
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Forgot password?")));
    auto* form = screen<ForgotPasswordForm>();
    // No name is saved in this test, so the login field starts empty and the button can't be used
    // yet.
    EXPECT_FALSE(form->primaryButton()->isEnabled());
    type(form->loginField(), QStringLiteral("ana"));
    click(form->primaryButton());
    ASSERT_TRUE(waitFor([&] { return form->sent() && form->resendButton()->isEnabled(); }));
    click(form->resendButton());
    // The resend button is enabled again only when the reply is in, which makes it the sign to
    // wait for.
    ASSERT_TRUE(waitFor([&] { return form->resendButton()->isEnabled(); }));
    EXPECT_EQ(form->messageLine()->text(),
              QStringLiteral("A new code is on its way. Use the code in the newest email; earlier codes stop working."));
    api->script(QStringLiteral("password/forgot"), {.status = 429, .body = R"({"error":"Too many codes."})"});
    click(form->resendButton());
    ASSERT_TRUE(waitFor([&] { return form->messageLine()->error().has_value(); }));
    EXPECT_EQ(form->messageLine()->text(), QStringLiteral("Too many codes."));
    // The failed resend doesn't throw the user back to the first step: the code sent before can
    // still be entered.
    EXPECT_TRUE(form->sent());
}

TEST_F(AccountScreenTest, WaitingCardNamesTheAddressAndChecksNow)
{
    addUser(QStringLiteral("ana"), Approval::pending);
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* card = screen<WaitingForApproval>();
    ASSERT_NE(card, nullptr);
    // No address is saved yet, so the sentence falls back to \"your address\".
    EXPECT_TRUE(card->waitingText()->text().contains(QStringLiteral(" at your address when")));
    defaults.setValue(QStringLiteral("accountEmail"), QStringLiteral("ana@example.org"));
    // The address was written to the defaults behind the card's back; after a repaint the same
    // card has to name it.
    card->repaint();
    EXPECT_TRUE(card->waitingText()->text().contains(QStringLiteral(" at ana@example.org when")));
    click(card->checkButton());
    ASSERT_TRUE(waitFor([&] { return card->checkButton()->isEnabled(); }));
    // The user is still pending, so the check ends with the same card in place and not with a new
    // one.
    EXPECT_EQ(screen<WaitingForApproval>(), card);
    // Approves the user at the service only; the account learns of it through the next check.
    api->store().find(QStringLiteral("ana"))->approval = Approval::approved;
    click(card->checkButton());
    ASSERT_TRUE(waitFor([&] { return account->state().kind == AccountState::Kind::signedIn; }));
    drain();
    EXPECT_EQ(engine->starts, 1);
    EXPECT_EQ(updates->checks, 1);
}

TEST_F(AccountScreenTest, TheWaitingHourglassPulsesWhileTheCardShows)
{
    Motion::setPace(1);
    // Sets the pace to 0 again however the test ends. A failed ASSERT returns from the middle of
    // the test, and a plain call at the end would then be skipped.
    const auto still = qScopeGuard([] { Motion::setPace(0); });
    addUser(QStringLiteral("ana"), Approval::pending);
    account->saveToken(api->signInToken(QStringLiteral("ana")));
    showGate();
    auto* card = screen<WaitingForApproval>();
    ASSERT_NE(card, nullptr);
    SymbolIcon& hourglass = *card->hourglass();
    EXPECT_TRUE(hourglass.pulsing());
    // The order of the two waits matters: the strength starts out high, so waiting for more than
    // 0.95 first would succeed before anything had moved.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hourglass.strength() < 0.6; }, 2000)) << "it fades out a little";
    EXPECT_TRUE(QTest::qWaitFor([&] { return hourglass.strength() > 0.95; }, 2000)) << "and back";
    card->hide();
    EXPECT_FALSE(hourglass.pulsing()) << "a hidden card costs nothing";
    // Hiding also puts the strength back to full, so the icon isn't left half faded.
    EXPECT_EQ(hourglass.strength(), 1);
}

TEST_F(AccountScreenTest, EveryCardOnScreen)
{
    addUser(QStringLiteral("ana"), Approval::unverified);
    showGate();
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("sign-in"));
    auto* signIn = screen<SignInForm>();
    // No user of this name was added, so the sign-in fails and the error line appears for the
    // picture.
    type(signIn->usernameField(), QStringLiteral("nobody"));
    type(signIn->passwordField(), QStringLiteral("x"));
    click(signIn->signInButton());
    ASSERT_TRUE(waitFor([&] { return signIn->errorLine()->isVisible(); }));
    // The account is signed out already, so this only adds the reason and keeps the form. The
    // picture then shows banner and error together, and signIn can still be used below.
    account->apply(QStringLiteral("signed_out"), QStringLiteral("Your session ended. Please sign in again."));
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("sign-in-error"));
    click(buttonNamed(signIn, QStringLiteral("Create an account")));
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("sign-up"));
    click(buttonNamed(screen<SignUpForm>(), QStringLiteral("Back to sign in")));
    click(buttonNamed(screen<SignInForm>(), QStringLiteral("Forgot password?")));
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("forgot"));
    auto* forgot = screen<ForgotPasswordForm>();
    type(forgot->loginField(), QStringLiteral("ana"));
    click(forgot->primaryButton());
    ASSERT_TRUE(waitFor([&] { return forgot->sent() && !forgot->primaryButton()->working(); }));
    // The two passwords differ in the last letter so that the picture includes the mismatch line.
    type(forgot->passwordField(), QStringLiteral("abc"));
    type(forgot->confirmField(), QStringLiteral("abd"));
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("forgot-code"));
    // The remaining cards are reached with apply(), which spares the test a user in each of those
    // states.
    account->apply(QStringLiteral("unverified"), {});
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("verify"));
    account->apply(QStringLiteral("pending"), {});
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("waiting"));
    // The transcript has to exist before the blocked card is photographed, as the save row shows
    // only when there is something to save.
    model->setRun(RunState::running);
    model->receiveText(QStringLiteral("Hello"), QString());
    model->setRun(RunState::finished);
    account->apply(QStringLiteral("blocked"), QStringLiteral("This account has used all of its captioning time."));
    EXPECT_TRUE(screen<BlockedCard>()->saveRow()->isVisible());
    ScreenHarness::saveScreen(*gate, QStringLiteral("account"), QStringLiteral("blocked"));
}
