/*
 * Gives tests a real account over a local service, and helpers that work its screens with keys and
 * clicks. SetUp() builds the account and the model but no widgets. A test can then add users or a
 * token before it calls showGate(), or refresh() alone if it needs no gate. The model owns the
 * account, the engine and the updates; the plain pointers here only look at them.
 */
#pragma once

#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_api.h"
#include "service/stand_in_service.h"
#include "service/token_store.h"
#include "support/logged_requests.h"
#include "transcribe/app_model.h"
#include "transcribe/app_model_fakes.h"
#include "transcribe/standard_model_ports.h"
#include "ui/account/account_gate.h"
#include "ui/main/app_icon.h"

#include "screen_harness.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The account gate in a window of its own over a transcription model with a
// fake engine and update checker, and a real account talking to the
// stand-in service over loopback. Links the screens open are noted.
class AccountScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come first, as the account is configured with the service's address just below.
        ASSERT_TRUE(service.listen());
        // tokenStore() is called here and not in a constructor, so a derived fixture's override
        // takes effect.
        auto realAccount =
            std::make_unique<Account>(ServiceConfig{.baseUrl = service.baseUrl()}, tokenStore(), defaults);
        account = realAccount.get();
        auto e = std::make_unique<FakeEngine>();
        auto u = std::make_unique<FakeUpdates>();
        // Taken before the objects move into the model; the pointers are good for as long as the
        // model lives.
        engine = e.get();
        updates = u.get();
        model = std::make_unique<AppModel>(
            AppModel::Ports{.engine = std::move(e),
                            .account = std::make_unique<AccountAccess>(std::move(realAccount)),
                            .updates = std::move(u),
                            .media = std::make_shared<FakeMedia>(),
                            .dialogs = std::make_unique<FakeDialogs>(),
                            .tasks = std::make_unique<ManualTasks>(),
                            .system = std::make_unique<FakeSystem>()},
            defaults);
    }

    void TearDown() override
    {
        // Deletes the gate too, as its child, while the model still exists. Without showGate() the
        // pointer is null and this does nothing.
        delete window;
        ScreenHarness::settle();
    }

    // Where the account keeps its token: here, in memory, as a keyring that works would.
    virtual std::unique_ptr<TokenStore> tokenStore() { return TokenStore::inMemory(std::nullopt); }

    // A user of the stand-in service.
    void addUser(const QString& userName, StandInAccount::Approval approval = StandInAccount::Approval::approved,
                 bool agreed = true)
    {
        // Every user added here has the same password, so a test can type the password member for
        // whichever name it added.
        api->store().put({.userName = userName,
                          .password = password,
                          .email = userName + QStringLiteral("@example.org"),
                          .approval = approval,
                          .agreedTerms = agreed ? api->store().termsVersion() : QString()});
    }

    // The gate in its window, after the account's start-up check.
    void showGate()
    {
        // Runs before the gate is made, so the gate opens on the result of the check.
        refresh();
        gate = new AccountGate({.account = *account,
                                .session = AccountSession::of(*model),
                                .defaults = defaults,
                                .appName = QStringLiteral("Kelvo"),
                                .appIcon = appIcon(104),
                                .senderAddress = QStringLiteral("accounts@kelvo.app"),
                                .termsUrl = QUrl(QStringLiteral("https://kelvo.app/terms")),
                                .openUrl = [this](const QUrl& url) { opened << url; }},
                               *model);
        window = new QWidget;
        window->setAutoFillBackground(true);
        // Parented before show(), since a child added to a visible window stays hidden until it is
        // shown itself. There is no layout, so its size is set by hand.
        gate->setParent(window);
        window->resize(960, 760);
        gate->resize(window->size());
        window->show();
        // A field's hasFocus() is false as long as its window is not active.
        QApplication::setActiveWindow(window);
        ScreenHarness::settle();
    }

    // Makes the account's callback blocking: the event loop runs until the callback has been
    // called or the wait times out.
    void refresh()
    {
        bool done = false;
        account->refresh([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        ScreenHarness::settle();
    }

    // Settles first, so that a change of screen is finished before the search. Null means that the
    // gate shows some other screen.
    template <typename Screen>
    Screen* screen() const
    {
        ScreenHarness::settle();
        return findScreen<Screen>(gate->screen());
    }

    // The root itself counts before its descendants. A null root or no match gives null.
    template <typename Screen>
    static Screen* findScreen(QWidget* root)
    {
        if (!root)
            return nullptr;
        if (auto* found = qobject_cast<Screen*>(root))
            return found;
        const QList<Screen*> inside = root->findChildren<Screen*>();
        return inside.isEmpty() ? nullptr : inside.first();
    }

    // Types at the cursor without clearing the field, so a second call adds to the first.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    static void click(QWidget* button)
    {
        // A disabled button would swallow the click silently, and the test would fail later and
        // less clearly.
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void pressReturn(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

    // Gives up after ten seconds and returns false, which leaves the caller to choose between
    // ASSERT and EXPECT.
    bool waitFor(const std::function<bool()>& condition)
    {
        const bool met = QTest::qWaitFor(condition, 10'000);
        ScreenHarness::settle();
        return met;
    }

    // The leading :: picks the free function, which this member's name would otherwise hide.
    QList<LoggedRequest> requestsTo(const QString& path) const { return ::requestsTo(*api, path); }
    QJsonObject lastBody(const QString& path) const { return ::lastBody(*api, path); }

    // Lets whatever the service would still answer arrive.
    void drain() { QTest::qWait(200); ScreenHarness::settle(); }

    const QString password = QStringLiteral("secret-pass");
    // Declared before the model, so it is destroyed after it and the account never outlives its
    // service.
    StandInService service;
    AccountApi* api = new AccountApi(service, AccountApi::Controls::forTests);
    QTemporaryDir folder;
    // Lies in the temporary folder, which must be declared first, and so stays apart from the
    // settings of whoever runs the tests.
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    Account* account = nullptr;
    FakeEngine* engine = nullptr;
    FakeUpdates* updates = nullptr;
    std::unique_ptr<AppModel> model;
    QWidget* window = nullptr;
    AccountGate* gate = nullptr;
    QList<QUrl> opened;
};
