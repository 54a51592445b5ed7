#pragma once

// The ffmpeg program, which the benchmarks both measure against and use to
// make their clips.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdlib>

// Runs ffmpeg quietly to its end; true when it succeeded.
inline bool runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/ffmpeg"), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A clip in the temporary folder, made by ffmpeg with `arguments` followed by
// the file to write the first time it is asked for and kept for later runs.
// Aborts the benchmark when it can't be made.
inline QString benchClip(const QString& name, const QStringList& arguments)
{
    const QString file = QDir::tempPath() + u'/' + name;
    if (!QFileInfo::exists(file)) {
        const QString work = file + QStringLiteral(".part.mp4");
        if (!runFfmpeg(arguments + QStringList{work}) || !QFile::rename(work, file))
            std::abort();
    }
    return file;
}

// Six seconds of 1080p30 H.264, the clip the playback benchmarks play.
inline const QString& playbackClip()
{
    static const QString path = benchClip(
        QStringLiteral("kelvo-bench-1080p30-play.mp4"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "6", "-c:v", "libx264",
         "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    return path;
}
