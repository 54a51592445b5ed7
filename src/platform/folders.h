#pragma once

#include <QString>

// Where the application keeps its files, following the XDG base-directory
// rules: each folder is the "Kelvo" folder inside the user's data, cache,
// state or configuration home. Nothing here creates a folder.
namespace Folders {

QString dataHome();    // $XDG_DATA_HOME, else ~/.local/share
QString cacheHome();   // $XDG_CACHE_HOME, else ~/.cache
QString stateHome();   // $XDG_STATE_HOME, else ~/.local/state
QString configHome();  // $XDG_CONFIG_HOME, else ~/.config

QString appData();    // dataHome()/Kelvo: sidecar files
QString appCache();   // cacheHome()/Kelvo: converted video copies
QString appState();   // stateHome()/Kelvo: logs
QString appConfig();  // configHome()/Kelvo: user defaults

QString downloads();

// <folder of the executable>/../lib/kelvo, in the build tree and when installed.
QString resources();

}  // namespace Folders
