/*
 * Sorts the command line in a single pass into one video to open and a list of plain files, all as
 * cleaned absolute paths.
 */
#include "ui/main/launch_arguments.h"

#include <QDir>

LaunchArguments parseLaunchArguments(const QStringList& arguments, const QString& workingFolder)
{
    const QDir folder(workingFolder);
    const auto absolute = [&](const QString& path) { return QDir::cleanPath(folder.absoluteFilePath(path)); };
    LaunchArguments launch;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--open") {
            if (i + 1 < arguments.size()) {
                // `--open a.mp4 --open b.mp4 c.srt` keeps a.mp4, steps over b.mp4 and lists only
                // c.srt.
                if (!launch.openVideo)
                    launch.openVideo = absolute(arguments[i + 1]);
                ++i;
            }
        } else if (!argument.startsWith(u'-') && !argument.isEmpty()) {
            launch.files << absolute(argument);
        }
    }
    return launch;
}
