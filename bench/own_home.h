#pragma once

#include <QTemporaryDir>

// Points the settings, data, cache and state folders (sidecars, logs) at
// `home`, so that a benchmark never touches the user's files.
inline void useOwnHome(const QTemporaryDir& home)
{
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, home.path().toLocal8Bit());
}
