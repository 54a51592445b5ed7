#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of a start: the video named after the first
// `--open` that has one (opened for transcription, the mode unchanged), and
// the files given as plain arguments (as the desktop's file hand-over
// passes them), each made absolute against the working folder.
struct LaunchArguments {
    std::optional<QString> openVideo;
    QStringList files;
};

// `arguments` starts with the program itself; Qt's own options are gone.
LaunchArguments parseLaunchArguments(const QStringList& arguments, const QString& workingFolder);
