/*
 * Builds folder paths as text from environment variables, the user's home and the executable's
 * location. The home functions pass their variable and fallback to xdgHome, and the app functions
 * add the shared folder name to the matching home. Paths are worked out anew on each call.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

const QString appFolderName = QStringLiteral("Kelvo");

// The XDG rules ignore a variable that is empty or holds a relative path.
QString xdgHome(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // A relative value such as "data" ends here too, giving ~/.local/share for the data home.
    return QDir::cleanPath(QDir::homePath() + u'/' + fallbackBelowHome);
}

QString appFolderIn(const QString& home)
{
    return home + u'/' + appFolderName;
}

}  // namespace

namespace Folders {

QString dataHome() { return xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString cacheHome() { return xdgHome("XDG_CACHE_HOME", QStringLiteral(".cache")); }
QString stateHome() { return xdgHome("XDG_STATE_HOME", QStringLiteral(".local/state")); }
QString configHome() { return xdgHome("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString appData() { return appFolderIn(dataHome()); }
QString appCache() { return appFolderIn(cacheHome()); }
QString appState() { return appFolderIn(stateHome()); }
QString appConfig() { return appFolderIn(configHome()); }

QString downloads()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return location.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : location;
}

QString resources()
{
    // Cleaned as text, without looking at the disk: /opt/bin/../lib/kelvo becomes /opt/lib/kelvo.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/kelvo"));
}

}  // namespace Folders
