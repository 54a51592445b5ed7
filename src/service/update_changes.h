#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// One version's record in the change log of an offered update. Its version
// is also what tells records apart.
struct UpdateChanges {
    QString version;
    std::optional<QDateTime> published;  // in UTC
    QStringList added;
    QStringList changed;
    QStringList fixed;
    QStringList removed;

    // Nothing without a text "version". A date that is not a number, or a
    // list that is not all texts, reads as missing.
    static std::optional<UpdateChanges> parse(const QJsonObject& object);

    // ("New", added), ("Changed", changed), ("Fixed", fixed), ("Removed",
    // removed), in this order, without the empty ones.
    QList<QPair<QString, QStringList>> sections() const;

    bool operator==(const UpdateChanges&) const = default;
};
