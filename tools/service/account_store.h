#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>

#include <optional>

// One account of the stand-in service.
struct StandInAccount {
    enum class Approval { unverified, pending, approved, declined };

    QString userName{};
    QString password{};
    QString name{};
    QString email{};
    Approval approval = Approval::approved;
    QString agreedTerms{};  // the version of the terms accepted, empty for none
    std::optional<double> minutesLimit{};
    double minutesUsed = 0;
};

// The accounts, tokens and terms of the stand-in service. E-mail and reset
// codes are fixed, as nothing is ever mailed from here.
class AccountStore {
public:
    static inline const QString code = QStringLiteral("123456");

    AccountStore();

    // Adds the account, or replaces the one of that user name.
    void put(const StandInAccount& account);
    StandInAccount* find(const QString& userName);
    // By user name or e-mail address.
    StandInAccount* findByLogin(const QString& login);

    QString issueToken(const QString& userName);
    // The account a token belongs to, or nothing for an unknown or revoked token.
    StandInAccount* holder(const QString& token);
    void revoke(const QString& token);

    QString termsVersion() const { return termsVersion_; }
    QJsonArray termsBlocks() const { return termsBlocks_; }
    void setTerms(const QString& version, const QJsonArray& blocks);

private:
    QHash<QString, StandInAccount> accounts_;
    QHash<QString, QString> tokens_;  // token → user name
    QString termsVersion_;
    QJsonArray termsBlocks_;
};
