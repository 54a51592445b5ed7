#include "editor/standard_video_export_ports.h"
#include "editor/video_export_run.h"
#include "media/media_file.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// FFmpeg's export and the real clock and timers; the file manager and the
// machine's sleep are left alone.
struct RecordingPorts final : VideoExportPorts {
    StandardVideoExportPorts standard;
    QStringList shown;

    void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style, const QString& output,
                     const CaptionExporter::Progress& progress, std::stop_token stop) override
    {
        standard.exportVideo(source, captions, style, output, progress, std::move(stop));
    }
    std::unique_ptr<ModelSystem::AwakeHold> keepAwake(const QString&) override
    {
        return std::make_unique<ModelSystem::AwakeHold>();
    }
    void showInFileManager(const QString& path) override { shown << path; }
    Clock::time_point now() const override { return standard.now(); }
    void after(const std::chrono::milliseconds delay, std::function<void()> task) override
    {
        standard.after(delay, std::move(task));
    }
};

struct Streams {
    std::optional<QString> picture;  // codec names
    std::optional<QString> sound;
    double length = 0;
};

Streams streamsOf(const QString& path)
{
    const FormatContextHandle file = openMediaFile(path);
    Streams streams;
    for (unsigned i = 0; i < file->nb_streams; ++i) {
        const AVStream& stream = *file->streams[i];
        const QString codec = QString::fromUtf8(avcodec_get_name(stream.codecpar->codec_id));
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streams.picture = codec;
            const StreamSpan span = streamSpan(*file, stream);
            streams.length = span.end.value_or(span.start) - span.start;
        } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            streams.sound = codec;
        }
    }
    return streams;
}

TEST(VideoExportReal, SavesACaptionedCopyWithItsSound)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("talk captioned.mp4"));
    RecordingPorts ports;
    std::optional<std::optional<QString>> ending;
    Captions captions;
    captions.words = {{.w = QStringLiteral("Hello"), .t = 0.2}, {.w = QStringLiteral("there"), .t = 0.6}};
    VideoExportRun run({QStringLiteral(KELVO_TEST_VIDEOS "/talk.mov"), captions, CaptionStyle{}, output}, ports,
                       {.progressed = [](double) {},
                        .log = [](const QString&) {},
                        .finished = [&](const std::optional<QString>& failure) { ending = failure; }});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ending.has_value(); }, 60'000));

    ASSERT_EQ(*ending, std::nullopt);
    EXPECT_EQ(ports.shown, QStringList{output});
    const Streams streams = streamsOf(output);
    EXPECT_EQ(streams.picture, QStringLiteral("h264"));
    EXPECT_EQ(streams.sound, QStringLiteral("aac"));
    EXPECT_NEAR(streams.length, 2.0, 0.1);
    // Only the finished file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"talk captioned.mp4"});
}

}  // namespace
