#pragma once

#include "platform/service_config.h"
#include "service/account_state.h"
#include "service/account_timing.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ServiceClient;
class TokenStore;
class UserDefaults;
struct ServiceReply;

// The user's account with the service: sign-in and the other operations of
// the account forms, the account state the whole application follows, the
// captioning minutes, and the poll that watches an account waiting for
// approval. Lives on the main thread; each operation reports once, there,
// when the service has answered.
class Account : public QObject {
    Q_OBJECT
    Q_PROPERTY(AccountState state READ state NOTIFY stateChanged)
    Q_PROPERTY(std::optional<double> minutesLimit READ minutesLimit NOTIFY minutesLimitChanged)
    Q_PROPERTY(double minutesUsed READ minutesUsed NOTIFY minutesUsedChanged)
    Q_PROPERTY(bool signInKept READ signInKept NOTIFY signInKeptChanged)

public:
    using State = AccountState;

    // What an operation tells the user when it fails: one sentence.
    struct SignInError {
        QString message;
        bool operator==(const SignInError&) const = default;
    };

    // One block of the Terms of Use text.
    struct TermsBlock {
        int id = 0;      // its position, from 0
        QString kind;    // "p" for a paragraph unless the service says otherwise
        QString text;
        bool operator==(const TermsBlock&) const = default;
    };
    struct Terms {
        QString version;
        QList<TermsBlock> blocks;
    };

    // Nothing on success.
    using Done = std::function<void(const std::optional<SignInError>&)>;
    using TermsDone = std::function<void(const std::variant<Terms, SignInError>&)>;

    // The application passes TokenStore::inKeychain(config.keychainService)
    // and UserDefaults::standard(), which keeps "accountUsername" and
    // "accountEmail".
    Account(const ServiceConfig& config, std::unique_ptr<TokenStore> tokens, UserDefaults& defaults,
            AccountTiming timing = {}, QObject* parent = nullptr);
    ~Account() override;

    State state() const { return state_; }
    std::optional<double> minutesLimit() const { return minutesLimit_; }
    double minutesUsed() const { return minutesUsed_; }
    // None without a limit; never below zero.
    std::optional<double> minutesLeft() const;

    QUrl baseUrl() const;
    // The service's client, which the update checker shares.
    ServiceClient& client() const { return *client_; }
    QUrl socketUrl() const;
    QUrl termsUrl() const;

    std::optional<QString> storedToken() const;
    void saveToken(const QString& token);
    // False once the keyring turned out to be unusable: a sign-in then
    // lasts until the program ends.
    bool signInKept() const;

    // Runs once when the approval poll sees the account signed in.
    std::function<void()> onApproved;

    // Asks the service how the account stands; never fails. `done` runs
    // when the state has been updated. Waits for the token to be read at
    // start-up first.
    void refresh(std::function<void()> done = {});
    // Maps a reason word of the service to a state.
    void apply(const QString& reason, const QString& error);
    // Signs out at once; the service is told without waiting for it.
    void logout();
    void startWaiting();
    bool isWaiting() const { return waiting_; }

    void signIn(const QString& login, const QString& password, Done done);
    void signUp(const QString& name, const QString& email, const QString& userName, const QString& password,
                Done done);
    void verify(const QString& code, Done done);
    void resendCode(Done done);
    void forgotPassword(const QString& login, Done done);
    void resetPassword(const QString& login, const QString& code, const QString& password, Done done);
    void changePassword(const QString& current, const QString& password, Done done);
    void loadTerms(TermsDone done);
    void agreeToTerms(const QString& version, Done done);

signals:
    void stateChanged(const AccountState& state);
    void minutesLimitChanged(std::optional<double> limit);
    void minutesUsedChanged(double used);
    void signInKeptChanged();

private:
    // The JSON POST of most operations; a transport failure fails it with the
    // connection sentence, any reply comes back as its dictionary. The body
    // goes out once, or `resends` more times after a dropped connection.
    using Reply = std::function<void(const QJsonObject&)>;
    void post(const QString& endpoint, const QJsonObject& body, bool auth, const Done& failed, Reply replied,
              int resends = 0);

    void setState(const State& state);
    void signedIn(const QString& userName);
    void setMinutes(std::optional<double> limit, double used);
    void requestStatus(std::function<void()> done);
    void readStatus(const ServiceReply& reply);
    void deleteToken();
    void pollStep(quint64 poll);
    void stopWaiting();
    QString storedUserName() const;
    QString storedEmail() const;
    void storeUserName(const QString& userName);

    const std::unique_ptr<TokenStore> tokens_;
    UserDefaults& defaults_;
    const AccountTiming timing_;
    ServiceClient* client_;

    State state_;
    std::optional<double> minutesLimit_;
    double minutesUsed_ = 0;

    bool waiting_ = false;
    quint64 poll_ = 0;  // the running poll's number; a new poll or a cancel moves it on
    QTimer pollTimer_;
};
