/*
 * Accepts only a plain, optionally signed decimal with a dot or a comma, and gives nothing for
 * other text.
 */
#include "ui/editor/shift_amount.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

std::optional<double> shiftAmount(QStringView text)
{
    // Takes "5.", ".5" and "+1.5"; refuses an empty field, a lone dot and "1e3".
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    QString typed = text.toString();
    typed.replace(u',', u'.');
    if (!decimal.match(typed).hasMatch())
        return std::nullopt;
    bool read = false;
    const double amount = typed.toDouble(&read);
    // So many digits that they overflow read as infinity.
    if (!read || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}
