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

// A 1080p30 H.264 video `minutes` long, a key frame every second as phones
// record them: ten seconds of a moving test picture stored over and over
// (stream copies, so that even two hours are made in seconds). Its index
// is as long as a real recording's of that length.
inline QString longClip(const int minutes)
{
    const QString piece = benchClip(
        QStringLiteral("kelvo-bench-1080p30-piece.mp4"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "10", "-c:v", "libx264",
         "-preset", "veryfast", "-crf", "30", "-g", "30", "-pix_fmt", "yuv420p"});
    return benchClip(QStringLiteral("kelvo-bench-1080p30-%1min.mp4").arg(minutes),
                     {"-v", "error", "-y", "-stream_loop", QString::number(minutes * 6 - 1), "-i", piece, "-c", "copy",
                      "-movflags", "+faststart"});
}

// Thirty seconds of H.264 at 30 frames per second, `height` rows high, for
// measuring playback in its steady state: three seconds of a moving test
// picture stored ten times over.
inline QString steadyPlaybackClip(const int height)
{
    const QString size = QStringLiteral("%1x%2").arg(height * 16 / 9).arg(height);
    const QString piece = benchClip(QStringLiteral("kelvo-bench-%1p30-piece.mp4").arg(height),
                                    {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=30", "-t",
                                     "3", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    return benchClip(QStringLiteral("kelvo-bench-%1p30-steady.mp4").arg(height),
                     {"-v", "error", "-y", "-stream_loop", "9", "-i", piece, "-c", "copy"});
}
