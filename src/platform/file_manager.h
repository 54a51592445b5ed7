#pragma once

#include <QString>

// Shows the file, selected, in the user's file manager
// (org.freedesktop.FileManager1 on the session bus). Without a session bus
// or a file manager that answers there, the folder holding the file is
// opened instead. The file itself is never opened. Main thread only.
void showInFileManager(const QString& filePath);
