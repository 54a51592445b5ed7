/*
 * Gives the offered release's version, or nothing when no release is offered or its version was
 * skipped.
 */
#include "ui/update/update_offer.h"

#include "service/updates.h"

std::optional<QString> versionOnOffer(const Updates& updates)
{
    const std::optional<UpdateRelease> release = updates.offeredRelease();
    if (!release || release->version == updates.skipped())
        return std::nullopt;
    return release->version;
}
