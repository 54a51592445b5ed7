#pragma once

#include "service/account_state.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One row of the Account tab: a label with its value, a text, a small note,
// or a row of buttons named by their labels.
struct AccountRow {
    enum class Kind { labelled, text, note, buttons };

    Kind kind = Kind::text;
    QString text;   // the label of a labelled row, or the text
    QString value;  // a labelled row's value
    QStringList buttons;

    bool operator==(const AccountRow&) const = default;
};

// The rows of the Account tab for an account state, before the questions
// row that every state has. `computerName` is this computer's name.
std::vector<AccountRow> accountRows(const AccountState& state, std::optional<double> minutesLimit, double minutesUsed,
                                    const QString& computerName);

// "Unlimited" without a limit, else the minutes left of the limit
// ("45 min left of 2 h").
QString captioningTimeText(std::optional<double> minutesLimit, double minutesUsed);

inline const QString changePasswordLabel = QStringLiteral("Change password…");
inline const QString signOutLabel = QStringLiteral("Sign out");
