#include "service/token_store.h"

#include <QStringDecoder>
#include <QtDebug>
#include <qt6keychain/keychain.h>

namespace {

const QString tokenAccount = QStringLiteral("token");

// The item's bytes as text, or nothing when they are not UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

template <typename JobType>
JobType* keychainJob(const QString& service, QObject* parent)
{
    auto* job = new JobType(service, parent);
    job->setKey(tokenAccount);
    job->setAutoDelete(true);
    // The plain-text fallback would put the token in a settings file.
    job->setInsecureFallback(false);
    return job;
}

}  // namespace

std::unique_ptr<TokenStore> TokenStore::inKeychain(const QString& keychainService)
{
    std::unique_ptr<TokenStore> store(new TokenStore(keychainService));
    store->read();
    return store;
}

std::unique_ptr<TokenStore> TokenStore::inMemory(std::optional<QString> token)
{
    std::unique_ptr<TokenStore> store(new TokenStore({}));
    store->token_ = std::move(token);
    store->loaded_ = true;
    return store;
}

TokenStore::TokenStore(QString keychainService)
    : keychainService_(std::move(keychainService))
{
}

TokenStore::~TokenStore() = default;

void TokenStore::save(const QString& token)
{
    token_ = token;
    changedBeforeLoad_ = !loaded_;
    if (!keepsInKeychain())
        return;
    auto* job = keychainJob<QKeychain::WritePasswordJob>(keychainService_, this);
    job->setTextData(token);
    write(job);
}

void TokenStore::remove()
{
    token_.reset();
    changedBeforeLoad_ = !loaded_;
    if (!keychainService_.isEmpty())
        write(keychainJob<QKeychain::DeletePasswordJob>(keychainService_, this));
}

void TokenStore::read()
{
    auto* job = keychainJob<QKeychain::ReadPasswordJob>(keychainService_, this);
    connect(job, &QKeychain::Job::finished, this, &TokenStore::readFinished);
    job->start();
}

void TokenStore::readFinished(QKeychain::Job* job)
{
    const QKeychain::Error error = job->error();
    // A save or delete made meanwhile is newer than what was read.
    if (!changedBeforeLoad_) {
        if (error == QKeychain::NoError)
            token_ = utf8Text(static_cast<QKeychain::ReadPasswordJob*>(job)->binaryData());
        else
            token_.reset();
    }
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        keepInMemoryOnly(job->errorString());
    loaded_ = true;
    emit loaded();
}

// QtKeychain runs its jobs one after another, so the item ends as the last
// write left it.
void TokenStore::write(QKeychain::Job* job)
{
    ++writing_;
    connect(job, &QKeychain::Job::finished, this, &TokenStore::writeFinished);
    job->start();
}

void TokenStore::writeFinished(QKeychain::Job* job)
{
    const QKeychain::Error error = job->error();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        keepInMemoryOnly(job->errorString());
    if (--writing_ == 0)
        emit settled();
}

void TokenStore::keepInMemoryOnly(const QString& why)
{
    if (!keepsInKeychain())
        return;
    // The reason comes from the keychain library and never holds the token.
    qWarning("The sign-in token is kept for this session only: the Secret Service can't be used (%s).",
             qUtf8Printable(why));
    memoryOnly_ = true;
    emit keychainFailedChanged();
}
