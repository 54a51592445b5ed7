#pragma once

#include "service/update_changes.h"

#include <QList>
#include <QString>

// A newer version of the application as the service offers it.
struct UpdateRelease {
    QString version;
    QString notes;  // shown when there are no change records
    qint64 size = 0;  // the installer's size as the service gives it
    QList<UpdateChanges> changes;  // in the service's order

    bool operator==(const UpdateRelease&) const = default;
};
