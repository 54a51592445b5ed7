/*
 * Keeps the accounts, tokens and terms in memory. A token leads to a user name and that to the
 * account, so a token sees whatever put() last stored. Lookups return pointers into the container,
 * meant for immediate use, or null.
 */
#include "service/account_store.h"

#include <QJsonObject>
#include <QRandomGenerator>

AccountStore::AccountStore()
    : termsVersion_(QStringLiteral("1"))
    , termsBlocks_({
          QJsonObject{{QStringLiteral("type"), QStringLiteral("h")},
                      {QStringLiteral("text"), QStringLiteral("Terms of Use")}},
          QJsonObject{{QStringLiteral("type"), QStringLiteral("p")},
                      {QStringLiteral("text"),
                       QStringLiteral("This is the stand-in service. Nothing you do here leaves this computer.")}},
      })
{
}

void AccountStore::put(const StandInAccount& account)
{
    accounts_.insert(account.userName, account);
}

StandInAccount* AccountStore::find(const QString& userName)
{
    const auto found = accounts_.find(userName);
    return found == accounts_.end() ? nullptr : &*found;
}

StandInAccount* AccountStore::findByLogin(const QString& login)
{
    if (StandInAccount* account = find(login))
        return account;
    for (StandInAccount& account : accounts_) {
        // Accounts without an address are skipped, as an empty login would otherwise match them.
        if (!account.email.isEmpty() && account.email.compare(login, Qt::CaseInsensitive) == 0)
            return &account;
    }
    return nullptr;
}

QString AccountStore::issueToken(const QString& userName)
{
    QString token;
    // Each number is padded to 16 hex digits, so 2f becomes fourteen zeros and "2f", and a token
    // is 4 x 16 = 64 characters long.
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
    tokens_.insert(token, userName);
    return token;
}

StandInAccount* AccountStore::holder(const QString& token)
{
    const auto found = tokens_.constFind(token);
    return found == tokens_.cend() ? nullptr : find(*found);
}

void AccountStore::revoke(const QString& token)
{
    tokens_.remove(token);
}

void AccountStore::setTerms(const QString& version, const QJsonArray& blocks)
{
    termsVersion_ = version;
    termsBlocks_ = blocks;
}
