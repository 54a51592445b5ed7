/*
 * Works out the version text once, on the first call, and returns that same string afterwards.
 */
#include "platform/app_version.h"

#ifndef KELVO_VERSION
#define KELVO_VERSION ""
#endif

QString appVersion()
{
    static const QString version = [] {
        const QString configured = QStringLiteral(KELVO_VERSION);
        return configured.isEmpty() ? QStringLiteral("dev") : configured;
    }();
    return version;
}
