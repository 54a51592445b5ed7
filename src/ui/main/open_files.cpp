/*
 * Routes a list of paths to the caption editor, by a posted notification, or to the transcription
 * model; the other two outcomes of routeOpened() do nothing.
 */
#include "ui/main/open_files.h"

#include "transcribe/app_model.h"
#include "ui/main/app_notifications.h"
#include "ui/main/file_routing.h"

void openFiles(AppModel& model, AppNotifications& notifications, const QStringList& paths)
{
    switch (routeOpened(paths)) {
    case FileRoute::editor:
        notifications.postEditFiles(paths);
        break;
    case FileRoute::transcribe:
        model.setMode(AppMode::transcribe);
        model.openVideo(paths.first());
        break;
    case FileRoute::nothing:
    case FileRoute::refused:
        break;
    }
}
