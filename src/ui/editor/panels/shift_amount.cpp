/*
 * Turns a decimal comma into a dot, then leaves accepting or refusing the text to parseDecimal.
 */
#include "ui/editor/panels/shift_amount.h"

#include "platform/numbers.h"

#include <QString>

std::optional<double> shiftAmount(QStringView text)
{
    QString typed = text.toString();
    typed.replace(u',', u'.');
    return parseDecimal(typed.toStdString());
}
