// Playable copies made by the real ffmpeg program when the conversion is
// stopped, its program is killed, a converter of an earlier version still
// writes, or writing fails.

#include "test_videos.h"

#include "media/conversion_failure.h"
#include "media/playable_copy.h"
#include "media/running_conversions.h"
#include "platform/folders.h"
#include "support/child_processes.h"
#include "support/full_disk.h"
#include "support/qt_printers.h"
#include "support/scoped_variable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

const QString ffmpeg = QStringLiteral("/usr/bin/ffmpeg");

QString couldNotConvert(const QString& reason)
{
    return QStringLiteral("This video couldn't be converted (") + reason
           + QStringLiteral("). Save it as an MP4 and open that.");
}

// Polls for up to ten seconds.
bool waitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The ffmpeg program that `program` ("self": this test) runs, once it runs.
int runningConverter(const QString& program)
{
    int found = 0;
    waitFor([&] {
        for (const int child : childProcesses(program)) {
            if (processName(child) == u"ffmpeg")
                found = child;
        }
        return found != 0;
    });
    return found;
}

// How the real ffprobe program reads every picture of a video.
struct Decoding {
    QString errors;
    int pictures = 0;
};

Decoding decodeAll(const QString& video)
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                 QStringLiteral("file:") + video});
    probe.waitForFinished(-1);
    // A stream inside a program is listed once more.
    return {QString::fromUtf8(probe.readAllStandardError()), probe.readAllStandardOutput().split('\n').front().toInt()};
}

class PlayableCopyProcessTest : public testing::Test {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QDir(Folders::appCache()).removeRecursively();
    }

    static QString cache() { return Folders::appCache() + QStringLiteral("/compatible"); }
    static QStringList cacheFiles() { return QDir(cache()).entryList(QDir::Files | QDir::Hidden); }

    // The real converter under a shell line of its own.
    QString converter(const QByteArray& name, const QByteArray& line)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + line + '\n');
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // Reads the video no faster than it plays: a conversion lasts as long as the video.
    QString slowConverter() { return converter("slow.sh", "exec /usr/bin/ffmpeg -re \"$@\""); }

    static void expectCleanCopyOf(const QString& video, const QString& copy)
    {
        const Decoding decoded = decodeAll(copy);
        EXPECT_EQ(decoded.errors, QString());
        EXPECT_EQ(decoded.pictures, decodeAll(video).pictures);
        EXPECT_EQ(cacheFiles(), QStringList{QFileInfo(copy).fileName()}) << "no work file is left";
    }

    static void expectFailedWrite(const QString& converter, const QString& reason)
    {
        try {
            compatibleCopy(testVideo("plain.mp4"), converter);
            ADD_FAILURE() << "the copy could be written";
        } catch (const ConversionFailure& failure) {
            EXPECT_EQ(failure.description(), couldNotConvert(reason));
        }
        EXPECT_EQ(cacheFiles(), QStringList());
    }
};

TEST_F(PlayableCopyProcessTest, StoppingEndsTheConverterAndLeavesNoWorkFile)
{
    std::optional<QString> failure;
    std::jthread conversion([&, converter = slowConverter()] {
        try {
            compatibleCopy(testVideo("keyframes-2s.ts"), converter);
        } catch (const ConversionFailure& caught) {
            failure = caught.description();
        }
    });
    const int converter = runningConverter(QStringLiteral("self"));
    ASSERT_NE(converter, 0);
    ASSERT_EQ(cacheFiles().size(), 1) << "the work file is being written";

    stopConversions();

    EXPECT_TRUE(processHasEnded(converter));
    EXPECT_EQ(cacheFiles(), QStringList());
    conversion.join();
    EXPECT_EQ(failure, QStringLiteral("This video couldn't be converted. Save it as an MP4 and open that."));
}

TEST_F(PlayableCopyProcessTest, TheConverterEndsWithItsKilledProgramAndTheNextConversionCleansUp)
{
    const QString video = testVideo("keyframes-2s.ts");
    QProcess program;
    program.start(QStringLiteral(PLAYABLE_COPY_TOOL), {slowConverter(), video});
    ASSERT_TRUE(program.waitForStarted());
    const int converter = runningConverter(QString::number(program.processId()));
    ASSERT_NE(converter, 0);

    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished();

    EXPECT_TRUE(waitFor([&] { return processHasEnded(converter); }));
    const QStringList left = cacheFiles();
    ASSERT_EQ(left.size(), 1) << "a killed program can't remove its work file";
    // Old enough not to be the work file of a conversion that is just starting.
    QFile workFile(cache() + u'/' + left.front());
    ASSERT_TRUE(workFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(workFile.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    workFile.close();

    expectCleanCopyOf(video, compatibleCopy(video, ffmpeg));
}

TEST_F(PlayableCopyProcessTest, AConverterOfAnEarlierVersionStillWritingDoesNotSpoilTheCopy)
{
    const QString video = testVideo("plain.mp4");
    ASSERT_TRUE(QDir().mkpath(cache()));
    const QString copy = cache() + u'/' + compatibleCopyName(QFileInfo(video));
    // Earlier versions wrote every conversion of the video to this one file,
    // and left their converter running when they quit.
    const QString sharedWorkFile = copy + QStringLiteral(".part.mp4");
    QProcess earlier;
    earlier.start(ffmpeg, QStringList{QStringLiteral("-re")} + ffmpegArguments(video, sharedWorkFile));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(sharedWorkFile); }));

    EXPECT_EQ(compatibleCopy(video, ffmpeg), copy);
    ASSERT_TRUE(earlier.waitForFinished(60'000));

    expectCleanCopyOf(video, copy);
}

TEST_F(PlayableCopyProcessTest, AFullDiskIsNamedAndLeavesNoWorkFile)
{
    SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    disk.fill(64 * 1024);
    const ScopedVariable cacheHome("XDG_CACHE_HOME", QFile::encodeName(disk.path(QStringLiteral("cache"))));
    expectFailedWrite(ffmpeg, QStringLiteral("No space left on device"));
}

TEST_F(PlayableCopyProcessTest, AFileSizeLimitIsNamedAndLeavesNoWorkFile)
{
    // The converter's writes fail once the file is 64 blocks long.
    expectFailedWrite(converter("limited.sh", "trap '' XFSZ; ulimit -f 64; exec /usr/bin/ffmpeg \"$@\""),
                      QStringLiteral("File too large"));
}

}  // namespace
