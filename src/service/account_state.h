#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// Where the user's account with the service stands. Two states are equal
// when they are of the same kind with the same text.
struct AccountState {
    enum class Kind {
        signedOut,   // no usable token; `text` is the reason shown, empty for none
        signedIn,    // `text` is the user name (may be empty)
        needsTerms,  // the current Terms of Use must be accepted; `text` is the user name
        blocked,     // the account may not be used for captions now; `text` is the message
        unverified,  // the e-mail code is not confirmed yet; `text` is the address (may be empty)
        checking,    // the stored token has not been tried yet
        pending,     // waiting for a person's approval
    };

    Kind kind = Kind::checking;
    QString text;

    static AccountState signedOut(const std::optional<QString>& reason = {})
    {
        return {Kind::signedOut, reason.value_or(QString())};
    }
    static AccountState signedIn(const QString& userName) { return {Kind::signedIn, userName}; }
    static AccountState needsTerms(const QString& userName) { return {Kind::needsTerms, userName}; }
    static AccountState blocked(const QString& message) { return {Kind::blocked, message}; }
    static AccountState unverified(const QString& email) { return {Kind::unverified, email}; }
    static AccountState checking() { return {Kind::checking, {}}; }
    static AccountState pending() { return {Kind::pending, {}}; }

    // The sign-in form's reason of a signed-out state.
    std::optional<QString> reason() const
    {
        return kind == Kind::signedOut && !text.isEmpty() ? std::optional(text) : std::nullopt;
    }

    bool operator==(const AccountState&) const = default;
};

Q_DECLARE_METATYPE(AccountState)
