#pragma once

#include <QProcess>
#include <QStringList>

// The ffmpeg program that benchmarks set our code against.
inline const QString ffmpegProgram = QStringLiteral("/usr/bin/ffmpeg");

// Runs ffmpeg with the arguments, quietly, and tells whether it succeeded.
inline bool runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(ffmpegProgram, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
