#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace QKeychain {
class Job;
}

// The service's sign-in token. It is kept in the Secret Service (one item
// with account "token" under the application's service identifier), read
// once when the store is made and held in memory from then on; saves and
// deletes are written through in the order they were made. Where no Secret
// Service answers, the token lives in memory for this process only: it is
// never written anywhere else. A delete is still sent then, since an item
// that could not be read may hold a token that must not come back.
class TokenStore : public QObject {
    Q_OBJECT
public:
    static std::unique_ptr<TokenStore> inKeychain(const QString& keychainService);
    // For this process only.
    static std::unique_ptr<TokenStore> inMemory(std::optional<QString> token = {});
    ~TokenStore() override;

    // False until the item has been read at start-up.
    bool isLoaded() const { return loaded_; }
    // No writes are waiting for the Secret Service.
    bool isSettled() const { return writing_ == 0; }
    bool keepsInKeychain() const { return !keychainService_.isEmpty() && !memoryOnly_; }
    // The Secret Service was tried and can't be used: the token goes with
    // this process.
    bool keychainFailed() const { return memoryOnly_; }

    std::optional<QString> token() const { return token_; }
    void save(const QString& token);
    void remove();

signals:
    void loaded();
    void settled();
    void keychainFailedChanged();

private:
    explicit TokenStore(QString keychainService);
    void read();
    void readFinished(QKeychain::Job* job);
    void write(QKeychain::Job* job);
    void writeFinished(QKeychain::Job* job);
    void keepInMemoryOnly(const QString& why);

    const QString keychainService_;  // empty for a store in memory from the start
    bool memoryOnly_ = false;
    std::optional<QString> token_;
    bool loaded_ = false;
    bool changedBeforeLoad_ = false;
    int writing_ = 0;
};
