#pragma once

#include "service/update_release.h"

#include <QMetaType>
#include <QString>

#include <optional>

// What the update checker knows about newer versions. Two states are equal
// when they are of the same kind with equal payloads.
struct UpdateState {
    enum class Kind {
        available,    // `release` is on offer
        downloading,  // its installer is coming in; `fraction` done, 0 to 1
        downloaded,   // the installer is saved at `file`
        failed,       // the download failed; `message` tells the user why
        upToDate,     // no newer release is known
    };

    Kind kind = Kind::upToDate;
    UpdateRelease release;
    double fraction = 0;
    QString file;
    QString message;

    static UpdateState available(const UpdateRelease& release) { return {Kind::available, release, 0, {}, {}}; }
    static UpdateState downloading(const UpdateRelease& release, double fraction)
    {
        return {Kind::downloading, release, fraction, {}, {}};
    }
    static UpdateState downloaded(const UpdateRelease& release, const QString& file)
    {
        return {Kind::downloaded, release, 0, file, {}};
    }
    static UpdateState failed(const UpdateRelease& release, const QString& message)
    {
        return {Kind::failed, release, 0, {}, message};
    }
    static UpdateState upToDate() { return {}; }

    // The release of every state but upToDate.
    std::optional<UpdateRelease> offeredRelease() const
    {
        return kind == Kind::upToDate ? std::nullopt : std::optional(release);
    }

    bool operator==(const UpdateState&) const = default;
};

Q_DECLARE_METATYPE(UpdateState)
