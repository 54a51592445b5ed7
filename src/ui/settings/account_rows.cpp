/*
 * Turns an account state and its minute figures into a list of plain row descriptions without
 * touching a widget. accountRows picks a fixed list for each state and fills it through small
 * builders, which leave the fields their kind does not use empty. The minute figures matter only
 * while signed in, where captioningTimeText makes them into one sentence.
 */
#include "ui/settings/account_rows.h"

#include "ui/shared/minutes_text.h"

#include <algorithm>

namespace {

AccountRow labelled(const QString& label, const QString& value)
{
    return {.kind = AccountRow::Kind::labelled, .text = label, .value = value, .buttons = {}};
}

AccountRow text(const QString& text)
{
    return {.kind = AccountRow::Kind::text, .text = text, .value = {}, .buttons = {}};
}

AccountRow note(const QString& text)
{
    return {.kind = AccountRow::Kind::note, .text = text, .value = {}, .buttons = {}};
}

AccountRow buttons(const QStringList& labels)
{
    return {.kind = AccountRow::Kind::buttons, .text = {}, .value = {}, .buttons = labels};
}

}  // namespace

QString captioningTimeText(const std::optional<double> minutesLimit, const double minutesUsed)
{
    if (!minutesLimit)
        return QStringLiteral("Unlimited");
    // Use beyond the limit reads as nothing left, not as a negative count: with a limit of 120 and
    // 130 used, the difference of -10 is raised to 0 and the text is "0 min left of 2 h".
    return minutesText(std::max(*minutesLimit - minutesUsed, 0.0)) + QStringLiteral(" left of ")
        + minutesText(*minutesLimit);
}

std::vector<AccountRow> accountRows(const AccountState& state, const std::optional<double> minutesLimit,
                                    const double minutesUsed, const QString& computerName)
{
    using Kind = AccountState::Kind;
    // There is no default case, so that a compiler which warns about unhandled enumerators points
    // here when a kind is added.
    switch (state.kind) {
    case Kind::signedIn:
        return {labelled(QStringLiteral("Signed in as"),
                         state.text.isEmpty() ? QStringLiteral("your account") : state.text),
                labelled(QStringLiteral("This computer"), computerName),
                labelled(QStringLiteral("Captioning time"), captioningTimeText(minutesLimit, minutesUsed)),
                note(QStringLiteral("Shared with your other Tovra apps.")),
                buttons({changePasswordLabel, signOutLabel})};
    case Kind::needsTerms:
        return {labelled(QStringLiteral("Signed in as"), state.text),
                text(QStringLiteral("Accept the Terms of Use in the main window.")), buttons({signOutLabel})};
    case Kind::blocked:
        return {text(state.text), buttons({signOutLabel})};
    case Kind::unverified:
        // An account that signed in without giving its address has none to name.
        return {text(QStringLiteral("Enter the code sent to ")
                     + (state.text.isEmpty() ? QStringLiteral("your address") : state.text)
                     + QStringLiteral(" in the main window.")),
                buttons({signOutLabel})};
    case Kind::pending:
        return {text(QStringLiteral("Your request is waiting for approval. You'll get an email when it's ready.")),
                buttons({signOutLabel})};
    case Kind::signedOut:
    case Kind::checking:
        return {text(QStringLiteral("Not signed in. Sign in from the main window."))};
    }
    // Reached only when the kind holds a value that is no enumerator; the caller then gets an
    // empty list.
    return {};
}
