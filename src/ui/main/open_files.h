#pragma once

#include <QStringList>

class AppModel;
class AppNotifications;

// Opens files handed to the program from outside (the system, another copy,
// the start screen's transcription card): all of them in the caption editor
// when a caption file is among them, else the first as the video to
// transcribe, on the transcription screen.
void openFiles(AppModel& model, AppNotifications& notifications, const QStringList& paths);
