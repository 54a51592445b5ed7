#include "media/playable_copy.h"

#include "media/conversion_failure.h"
#include "media/converter_write_failure.h"
#include "media/running_conversions.h"
#include "media/video_player.h"
#include "platform/child_process.h"
#include "platform/folders.h"
#include "platform/part_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// Lets one conversion of a copy run at a time; a second caller for the same
// copy waits and then finds the finished copy.
class CopyInProgress {
public:
    explicit CopyInProgress(const QString& copy) : copy_(copy)
    {
        std::unique_lock lock(registry().lock);
        registry().finished.wait(lock, [&] { return !registry().copies.contains(copy_); });
        registry().copies.insert(copy_);
    }

    ~CopyInProgress()
    {
        {
            const std::lock_guard lock(registry().lock);
            registry().copies.erase(copy_);
        }
        registry().finished.notify_all();
    }

    CopyInProgress(const CopyInProgress&) = delete;
    CopyInProgress& operator=(const CopyInProgress&) = delete;

private:
    struct Registry {
        std::mutex lock;
        std::condition_variable finished;
        std::set<QString> copies;
    };
    static Registry& registry()
    {
        static Registry shared;
        return shared;
    }

    QString copy_;
};

QString cacheFolder()
{
    return Folders::appCache() + QStringLiteral("/compatible");
}

// How soon a running converter notices that it is to stop.
constexpr std::chrono::milliseconds stopPoll(50);

QString couldNotConvert(const std::optional<QString>& reason)
{
    if (!reason)
        return QStringLiteral("This video couldn't be converted. Save it as an MP4 and open that.");
    return QStringLiteral("This video couldn't be converted (") + *reason
           + QStringLiteral("). Save it as an MP4 and open that.");
}

// Earlier versions of this program wrote every conversion of a video to one
// work file, "<copy>.part.mp4", and their converters could outlive them:
// such a file is never a copy in the making of this program.
void removeSharedWorkFiles(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.mp4.part.mp4")}, QDir::Files))
        dir.remove(name);
}

}  // namespace

QStringList ffmpegLocations()
{
    return {QStringLiteral("/usr/bin/ffmpeg"), QStringLiteral("/usr/local/bin/ffmpeg")};
}

std::optional<QString> findFFmpeg(const QStringList& locations)
{
    for (const QString& location : locations) {
        const QFileInfo info(location);
        if (info.isFile() && info.isExecutable())
            return location;
    }
    return std::nullopt;
}

std::optional<QString> conversionReason(const QString& video, const std::optional<QString>& converter)
{
    if (!VideoPlayer::canDecodeStart(video))
        return QStringLiteral("so it can play");
    if (!converter)
        return std::nullopt;
    if (!VideoPlayer::canDecodeMiddle(video))
        return QStringLiteral("so you can jump around in it");
    return std::nullopt;
}

QString compatibleCopyName(const QFileInfo& video)
{
    const QDateTime modified = video.lastModified();
    const qint64 seconds = modified.isValid() ? modified.toSecsSinceEpoch() : 0;
    return video.completeBaseName() + u'-' + QString::number(video.size()) + u'-' + QString::number(seconds)
           + QStringLiteral(".mp4");
}

QString compatibleCopy(const QString& video, const std::optional<QString>& converter)
{
    if (!converter) {
        throw ConversionFailure(QStringLiteral(
            "This computer can't play this video's format. Save it as an MP4 (H.264 or HEVC) and open that."));
    }
    const QFileInfo source(video);
    if (!source.exists())
        throw ConversionFailure(QStringLiteral("The video file can't be found."));
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder))
        throw ConversionFailure(QStringLiteral("The folder for converted videos can't be made."));
    const QString copy = folder + u'/' + compatibleCopyName(source);

    const CopyInProgress inProgress(copy);
    if (QFileInfo::exists(copy))
        return copy;
    removeSharedWorkFiles(folder);
    // Declared first, so that a stopped conversion counts as running until
    // its work file is gone.
    const RunningConversion conversion;
    // Removed unless it becomes the copy; the work files of converters that
    // ended with their program are removed here.
    PartFile work(copy);
    if (!work.error().isEmpty())
        throw ConversionFailure(couldNotConvert(work.error()));
    const FFmpegRun run = runFFmpeg(*converter, source.absoluteFilePath(), work.path(), conversion.stopRequested());
    if (!run.succeeded || conversion.stopRequested())
        throw ConversionFailure(couldNotConvert(run.writeFailure));
    if (const QString error = work.replaceDestination(); !error.isEmpty())
        throw ConversionFailure(QStringLiteral("The converted video can't be saved (") + error + QStringLiteral(")."));
    return copy;
}

QStringList ffmpegArguments(const QString& input, const QString& output)
{
    return {
        QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
        QStringLiteral("-i"), QStringLiteral("file:") + input,
        // The first real video stream (not cover art) and the first sound, if any.
        QStringLiteral("-map"), QStringLiteral("0:V:0"), QStringLiteral("-map"), QStringLiteral("0:a:0?"),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
        QStringLiteral("-crf"), QStringLiteral("18"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        // The captioned-video export reads the copy and keeps its sound.
        QStringLiteral("-c:a"), QStringLiteral("aac"),
        QStringLiteral("-movflags"), QStringLiteral("+faststart"),
        // The work file's name doesn't end in .mp4.
        QStringLiteral("-f"), QStringLiteral("mp4"),
        QStringLiteral("file:") + output,
    };
}

FFmpegRun runFFmpeg(const QString& converter, const QString& input, const QString& output,
                    const std::atomic_bool& stop)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // Its errors tell why writing the output failed.
    process.setReadChannel(QProcess::StandardError);
    // This thread waits for the converter, so the converter lives no longer.
    endWithThisProgram(process);
    process.start(converter, ffmpegArguments(input, output));
    if (!process.waitForStarted(-1))
        return {};

    FFmpegRun run;
    const auto note = [&](const QByteArray& line) {
        if (!run.writeFailure)
            run.writeFailure = converterWriteFailure(line, output);
    };
    while (!process.waitForFinished(int(stopPoll.count())) && process.state() != QProcess::NotRunning) {
        if (stop) {
            process.kill();
            process.waitForFinished(-1);
            return {};
        }
        while (process.canReadLine())
            note(process.readLine());
    }
    while (process.canReadLine())
        note(process.readLine());
    note(process.readAll());
    run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}
