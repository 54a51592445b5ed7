#pragma once

#include "service/update_changes.h"

#include <QList>
#include <QWidget>

// The change records of a release, in the order given: each record's
// non-empty sections with their items as bullets, headed by the record's
// version when there are two records or more. The texts can be selected
// and copied.
class ChangelogList : public QWidget {
    Q_OBJECT

public:
    explicit ChangelogList(const QList<UpdateChanges>& changes, QWidget* parent = nullptr);

private:
    QWidget* entry(const UpdateChanges& record, bool withHeading);
    QWidget* section(const QString& title, const QStringList& items, QWidget* parent);
};
