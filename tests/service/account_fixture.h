#pragma once

#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_api.h"
#include "service/stand_in_service.h"
#include "service/token_store.h"
#include "support/logged_requests.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

inline void PrintTo(const AccountState& state, std::ostream* out)
{
    static const char* const kinds[] = {"signedOut", "signedIn", "needsTerms", "blocked", "unverified", "checking",
                                        "pending"};
    *out << kinds[int(state.kind)] << "(\"" << state.text.toStdString() << "\")";
}

// Qt tries a request again, a few times, when the connection closes before
// any reply: a service that closes on every try is one that can't be
// reached. Tests that go on after it clear the scripts left over.
inline const ScriptedReply closedOnEveryTry{.close = true, .times = 10};

// An account talking to the stand-in service over loopback, with its own
// settings file and a token kept in memory.
class AccountFixture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.listen()); }

    Account& makeAccount(std::optional<QString> token = {}, AccountTiming timing = {})
    {
        account = std::make_unique<Account>(ServiceConfig{.baseUrl = service.baseUrl()},
                                            TokenStore::inMemory(std::move(token)), defaults, timing);
        return *account;
    }

    // A user of the stand-in, signed in with a token of its own.
    QString addUser(const QString& userName, const QString& password = QStringLiteral("secret"))
    {
        api->store().put({.userName = userName, .password = password,
                          .email = userName + QStringLiteral("@example.org"),
                          .agreedTerms = api->store().termsVersion()});
        return api->signInToken(userName);
    }

    void script(const QString& path, int status, const QByteArray& body)
    {
        api->script(path, {.status = status, .body = body});
    }
    void script(const QString& path, const QJsonObject& reply, int status = 200)
    {
        script(path, status, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }

    // Runs one operation to its end; its error, if any.
    std::optional<Account::SignInError> run(const std::function<void(Account::Done)>& operation)
    {
        bool finished = false;
        std::optional<Account::SignInError> error;
        operation([&](const std::optional<Account::SignInError>& reported) {
            EXPECT_FALSE(finished) << "reported twice";
            error = reported;
            finished = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }));
        return error;
    }

    // Real time-outs, which a loaded machine never reaches on loopback, and
    // a quick approval poll.
    static AccountTiming pollingEvery(std::chrono::milliseconds interval)
    {
        AccountTiming timing;
        timing.approvalPoll = interval;
        return timing;
    }

    static std::optional<QString> messageOf(const std::optional<Account::SignInError>& error)
    {
        return error ? std::optional(error->message) : std::nullopt;
    }

    void refresh()
    {
        bool finished = false;
        account->refresh([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    }

    QList<LoggedRequest> requestsTo(const QString& path) const { return ::requestsTo(*api, path); }
    QJsonObject lastBody(const QString& path) const { return ::lastBody(*api, path); }

    std::optional<QString> storedString(const QString& key) const { return defaults.stringValue(key); }

    StandInService service;
    AccountApi* api = new AccountApi(service, AccountApi::Controls::forTests);
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    std::unique_ptr<Account> account;
};

inline const QString unreachableText =
    QStringLiteral("Couldn't reach the server. Check your internet connection and try again.");
inline const QString didNotWorkText = QStringLiteral("That didn't work. Please try again.");
inline const QString signInFailedText = QStringLiteral("Signing in didn't work. Please try again.");
inline const QString termsFailedText =
    QStringLiteral("Couldn't load the Terms of Use. Check your internet connection and try again.");
