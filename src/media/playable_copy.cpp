#include "media/playable_copy.h"

#include "media/conversion_failure.h"
#include "media/video_player.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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
    // A work file left by an interrupted run is overwritten.
    const QString work = copy + QStringLiteral(".part.mp4");
    if (!runFFmpeg(*converter, source.absoluteFilePath(), work))
        throw ConversionFailure(QStringLiteral("This video couldn't be converted. Save it as an MP4 and open that."));
    QFile finished(work);
    if (!finished.rename(copy))
        throw ConversionFailure(QStringLiteral("The converted video can't be saved (") + finished.errorString()
                                + QStringLiteral(")."));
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
        QStringLiteral("file:") + output,
    };
}

bool runFFmpeg(const QString& converter, const QString& input, const QString& output)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(converter, ffmpegArguments(input, output));
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
