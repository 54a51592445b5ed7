/*
 * Chooses a destination for paths from their extensions and the program's state, without opening
 * the files.
 */
#include "ui/main/file_routing.h"

#include <QFileInfo>

bool hasCaptionFile(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Only the part after the last dot counts: "talk.en.SRT" gives "srt", but "talk.srt.mp4"
        // gives "mp4".
        const QString extension = QFileInfo(path).suffix().toLower();
        if (extension == u"srt" || extension == u"ass" || extension == u"ssa")
            return true;
    }
    return false;
}

FileRoute routeOpened(const QStringList& paths)
{
    if (paths.isEmpty())
        return FileRoute::nothing;
    return hasCaptionFile(paths) ? FileRoute::editor : FileRoute::transcribe;
}

FileRoute routeDrop(const QStringList& paths, const AppMode mode, const bool runUnderWay)
{
    // Tested first, so caption files reach the editor even during a run, and in edit mode an empty
    // list does too.
    if (hasCaptionFile(paths) || mode == AppMode::edit)
        return FileRoute::editor;
    if (paths.isEmpty())
        return FileRoute::refused;
    return runUnderWay ? FileRoute::refused : FileRoute::transcribe;
}

QStringList localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}
