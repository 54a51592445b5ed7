/*
 * Holds the displayed name as one fixed literal.
 */
#include "ui/main/app_name.h"

QString appName()
{
    return QStringLiteral("Kelvo");
}
