// Deciding on, finding the converter for and making playable copies.

#include "test_videos.h"

#include "media/conversion_failure.h"
#include "media/converter_write_failure.h"
#include "media/playable_copy.h"
#include "media/video_player.h"
#include "platform/folders.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Tests how a video's playable copy is decided on, named, made and reused. Small shell scripts
// stand in for the converter wherever a test must control how a run ends or count the runs; the
// real program is used for the picture and sound checks. Each test starts with an emptied cache,
// because compatibleCopy gives back an existing copy without converting again. What a conversion
// leaves behind is then read from the cache folder's listing.
const QString cannotPlay =
    QStringLiteral("This computer can't play this video's format. Save it as an MP4 (H.264 or HEVC) and open that.");
const QString couldNotConvert = QStringLiteral("This video couldn't be converted. Save it as an MP4 and open that.");

// The assertion ends only this helper, so a caller goes on even when the file couldn't be opened.
void writeFile(const QString& path, const QByteArray& content, bool executable)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before it is made executable and run: Linux refuses to execute a file that is still
    // open for writing.
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QString cacheFolder()
{
    return Folders::appCache() + QStringLiteral("/compatible");
}

// Gives the sentence of a ConversionFailure, or an empty string when the copy was made. Any other
// exception passes through and fails the test.
QString failureOf(const QString& video, const std::optional<QString>& converter)
{
    try {
        compatibleCopy(video, converter);
    } catch (const ConversionFailure& failure) {
        return failure.description();
    }
    return {};
}

// Gives -1 for a file that can't be opened, so that it differs from a video without sound, which
// gives 0. Opening alone is enough to know the streams, as an MP4 lists them in its header.
int audioStreams(const QString& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    int count = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        count += format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    avformat_close_input(&format);
    return count;
}

class PlayableCopyTest : public testing::Test {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The cache lies outside the test's temporary folder, so copies of an earlier test would
        // otherwise still be there and be reused.
        QDir(Folders::appCache()).removeRecursively();
    }

    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // A stand-in converter that notes each run and writes a small file.
    QString countingConverter()
    {
        // The empty loop leaves the last argument, the output, in `last`. Its "file:" prefix is
        // cut off because a shell redirection takes a plain path: file:/a/b becomes /a/b.
        const QString script = path("convert.sh");
        writeFile(script,
                  "#!/bin/sh\necho run >> '" + path("runs.log").toUtf8()
                      + "'\nfor last; do :; done\nprintf copy > \"${last#file:}\"\n",
                  true);
        return script;
    }

    // Each run appends one line, so the line breaks are the runs. No log yet means no run.
    int converterRuns() const
    {
        QFile log(path("runs.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
    }
};

TEST_F(PlayableCopyTest, CopyNameHoldsStemSizeAndWholeSeconds)
{
    const QString video = path("clip.final.mov");
    writeFile(video, QByteArray(2048, 'x'), false);
    QFile file(video);
    // ReadWrite keeps the 2048 bytes that the name must state; WriteOnly would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // 100750 ms are 100.75 s. The name holds 100, so the part of a second is cut off, not rounded
    // to 101.
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(100750), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(compatibleCopyName(QFileInfo(video)), QStringLiteral("clip.final-2048-100.mp4"));
}

TEST_F(PlayableCopyTest, FindsTheFirstExecutableConverter)
{
    writeFile(path("plain-file"), "", false);
    writeFile(path("runnable"), "#!/bin/sh\n", true);
    const struct {
        QStringList locations;
        std::optional<QString> found;
    } cases[] = {
        {{path("plain-file"), path("runnable")}, path("runnable")},
        {{path("missing"), path("runnable")}, path("runnable")},
        {{folder.path(), path("plain-file")}, std::nullopt},  // a folder is no program
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findFFmpeg(c.locations), c.found) << c.locations.join(u' ').toStdString();
    EXPECT_EQ(ffmpegLocations(), (QStringList{QStringLiteral("/usr/bin/ffmpeg"), QStringLiteral("/usr/local/bin/ffmpeg")}));
}

TEST_F(PlayableCopyTest, ReasonDependsOnWhatDecodesAndOnTheConverter)
{
    const std::optional<QString> converter = QStringLiteral("/usr/bin/ffmpeg");
    // A video that can't play gets its reason even without a converter. One that plays but is
    // damaged gets a reason only if a converter is there to act on it.
    const struct {
        const char* video;
        std::optional<QString> converter;
        std::optional<QString> reason;
    } cases[] = {
        {"plain.mp4", converter, std::nullopt},
        {"random.mp4", converter, QStringLiteral("so it can play")},
        {"random.mp4", std::nullopt, QStringLiteral("so it can play")},
        {"damaged.mp4", converter, QStringLiteral("so you can jump around in it")},
        {"damaged.mp4", std::nullopt, std::nullopt},  // played as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(conversionReason(testVideo(c.video), c.converter), c.reason) << c.video;
}

TEST_F(PlayableCopyTest, FailuresCarryTheirSentenceAndLeaveNoWorkFile)
{
    const QString failing = path("failing.sh");
    writeFile(failing, "#!/bin/sh\nexit 1\n", true);
    // Fails after writing half a copy, or ends by a signal.
    const QString failingLate = path("failing-late.sh");
    writeFile(failingLate, "#!/bin/sh\nfor last; do :; done\nprintf half > \"${last#file:}\"\nexit 1\n", true);
    const QString killed = path("killed.sh");
    // The shell kills itself ($$), so it ends by a signal and has no exit code of its own.
    writeFile(killed, "#!/bin/sh\nfor last; do :; done\nprintf half > \"${last#file:}\"\nkill -9 $$\n", true);
    // The same unplayable video gives different sentences: without a converter the format is
    // blamed, with one the conversion that failed.
    const struct {
        const char* video;
        std::optional<QString> converter;
        QString failure;
    } cases[] = {
        {"random.mp4", std::nullopt, cannotPlay},
        {"plain.mp4", failing, couldNotConvert},
        {"plain.mp4", failingLate, couldNotConvert},
        {"plain.mp4", killed, couldNotConvert},
        {"plain.mp4", path("not-there"), couldNotConvert},
        {"random.mp4", QStringLiteral("/usr/bin/ffmpeg"), couldNotConvert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converter.value_or(QStringLiteral("no converter")).toStdString());
        EXPECT_EQ(failureOf(testVideo(c.video), c.converter), c.failure);
        // Hidden files are listed too, since a work file's name can start with a dot.
        EXPECT_EQ(QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_FALSE(failureOf(path("missing.mp4"), failing).isEmpty());
}

TEST(ConverterWriteFailure, NamesTheSystemsReasonForWritingTheOutputOnly)
{
    const QString output = QStringLiteral("/cache/.clip.mp4.kelvo-abcdefgh.part");
    // A line counts if it speaks of writing or names the output, and ends in a system error.
    // "Permission denied" is such an error, but here it concerns the source, so it gives nothing.
    const struct {
        QByteArray line;
        std::optional<QString> reason;
    } cases[] = {
        {"av_interleaved_write_frame(): No space left on device", QStringLiteral("No space left on device")},
        {"Error writing trailer of file:/cache/.clip.mp4.kelvo-abcdefgh.part: File too large\n",
         QStringLiteral("File too large")},
        {"file:/cache/.clip.mp4.kelvo-abcdefgh.part: Read-only file system", QStringLiteral("Read-only file system")},
        {"[mp4 @ 0x55d0] Error writing header: Disk quota exceeded", QStringLiteral("Disk quota exceeded")},
        // Reading the source.
        {"file:/videos/clip.mov: Permission denied", std::nullopt},
        {"[h264 @ 0x55d0] error while decoding MB 3 4, bytestream -5", std::nullopt},
        {"Error while decoding stream #0:0: Invalid data found when processing input", std::nullopt},
        // Not a system error.
        {"Error writing trailer of file:/cache/.clip.mp4.kelvo-abcdefgh.part: Unknown error occurred", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converterWriteFailure(c.line, output), c.reason) << c.line.toStdString();
}

TEST_F(PlayableCopyTest, RealCopyPlaysUprightAndKeepsTheSound)
{
    const std::optional<QString> converter = findFFmpeg();
    ASSERT_TRUE(converter);
    const QString copy = compatibleCopy(testVideo("plain.mp4"), converter);
    EXPECT_TRUE(copy.startsWith(Folders::appCache() + QStringLiteral("/compatible/plain-")));
    EXPECT_TRUE(VideoPlayer::canDecodeStart(copy));
    EXPECT_EQ(VideoPlayer::probe(copy).size, QSizeF(320, 240));
    EXPECT_EQ(audioStreams(copy), 1);
    // Checked before the next conversion, which adds a second copy to the folder.
    EXPECT_EQ(QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(copy).fileName()});

    const QString rotated = compatibleCopy(testVideo("rotated.mp4"), converter);
    // The sides are swapped against the 320 x 240 of the plain video, so the turn survives the
    // conversion.
    EXPECT_EQ(VideoPlayer::probe(rotated).size, QSizeF(240, 320));
}

TEST_F(PlayableCopyTest, OneCopyPerVersionOfTheVideo)
{
    const QString converter = countingConverter();
    const QString video = path("clip.mov");
    writeFile(video, "first", false);
    const QString first = compatibleCopy(video, converter);
    EXPECT_EQ(compatibleCopy(video, converter), first);
    EXPECT_EQ(converterRuns(), 1);

    // Content and size stay the same; only the modification time moves. A minute is far more than
    // the whole seconds the name can tell apart.
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    const QString second = compatibleCopy(video, converter);
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(first));  // the old copy stays
    EXPECT_EQ(converterRuns(), 2);
}

TEST_F(PlayableCopyTest, ConversionsOfOneVideoRunOneAtATime)
{
    const QString converter = countingConverter();
    const QString video = path("clip.mov");
    writeFile(video, "content", false);
    // Sized before the threads start and not resized later, so the reference each thread writes
    // through stays valid.
    std::vector<QString> copies(4);
    std::vector<std::thread> threads;
    for (QString& copy : copies)
        threads.emplace_back([&] { copy = compatibleCopy(video, converter); });
    for (std::thread& thread : threads)
        thread.join();
    // The four calls share one run: whichever converts first makes the copy that the others
    // return.
    EXPECT_EQ(converterRuns(), 1);
    for (const QString& copy : copies)
        EXPECT_EQ(copy, copies.front());
}

}  // namespace
