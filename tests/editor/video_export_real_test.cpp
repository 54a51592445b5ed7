/*
 * Saves captioned videos end to end with the real FFmpeg export, then opens the saved file to see
 * what it holds. Each test builds an EditorModel on the standard ports with faked dialogs, gives
 * it captions and a video, starts the export and spins the event loop until the progress is gone.
 * One test reads codecs and length through the media library, the other decodes stills and
 * measures where the caption lies. The ffmpeg program must therefore be on the PATH.
 */
#include "captions/caption_file.h"
#include "editor/standard_editor_ports.h"
#include "editor/standard_video_export_ports.h"
#include "editor_fixture.h"
#include "media/media_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// FFmpeg's export and the real clock and timers; the file manager and the
// machine's sleep are left alone.
struct RecordingPorts final : VideoExportPorts {
    // Does the real work for the export, the clock and the timers; the overrides below forward to
    // it.
    StandardVideoExportPorts standard;
    QStringList shown;

    void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style, const QString& output,
                     const CaptionExporter::Progress& progress, std::stop_token stop) override
    {
        // The stop token goes along, so a stop asked of the model still reaches the real export.
        standard.exportVideo(source, captions, style, output, progress, std::move(stop));
    }
    std::unique_ptr<ModelSystem::AwakeHold> keepAwake(const QString&) override
    {
        // An empty hold rather than null: the caller still gets an object to own, but the
        // machine's sleep is not touched.
        return std::make_unique<ModelSystem::AwakeHold>();
    }
    void showInFileManager(const QString& path) override { shown << path; }
    Clock::time_point now() const override { return standard.now(); }
    void after(const std::chrono::milliseconds delay, std::function<void()> task) override
    {
        standard.after(delay, std::move(task));
    }
};

// What streamsOf() found. A stream the file lacks stays nullopt, which no expected codec name
// equals; the length is the picture's, not the sound's.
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
            // A span without an end gives start - start = 0, so an unknown length fails the length
            // check instead of passing by chance.
            streams.length = span.end.value_or(span.start) - span.start;
        } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            streams.sound = codec;
        }
    }
    return streams;
}

TEST(VideoExportReal, SavesACaptionedCopyWithItsSound)
{
    // Declared first and so destroyed last: the folder goes only after the stores and the model
    // that were given paths in it.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    StyleStore styles(defaults);
    auto dialogs = std::make_unique<FakeDialogs>();
    auto exporting = std::make_unique<RecordingPorts>();
    const QString output = dir.filePath(QStringLiteral("talk captioned.mp4"));
    dialogs->saveFiles = {output};
    // Refers to the object, not to the pointer, so it stays good when the pointer is moved into
    // the model on the next line.
    RecordingPorts& ports = *exporting;
    EditorModel model(standardEditorPorts({.dialogs = std::move(dialogs), .exporting = std::move(exporting)}), styles);
    model.document().setCaptions(document({caption("Hello there", 0.2, 1.5)}));
    const QString video = QStringLiteral(KELVO_TEST_VIDEOS "/talk.mov");
    model.setVideo(video, video);

    model.videoExport().exportVideo();
    // The progress is set within exportVideo() itself. Without this check, an export that never
    // started would end the wait below at once.
    ASSERT_EQ(model.videoExport().exportProgress(), 0.0);
    // Tests whether there is a progress, not its value: 0.0 still counts as running. The wait
    // handles events meanwhile, up to a minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.videoExport().exportProgress(); }, 60'000));

    ASSERT_EQ(model.videoExport().exportError(), std::nullopt);
    EXPECT_EQ(model.message(), QStringLiteral("Saved talk captioned.mp4."));
    EXPECT_EQ(ports.shown, QStringList{output});
    const Streams streams = streamsOf(output);
    EXPECT_EQ(streams.picture, QStringLiteral("h264"));
    EXPECT_EQ(streams.sound, QStringLiteral("aac"));
    EXPECT_NEAR(streams.length, 2.0, 0.1);
    // Only the finished file is left beside the test's own.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.mp4"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
              QStringList{"talk captioned.mp4"});
}

// The picture of a video at a time, as the ffmpeg program decodes it.
QImage pictureAt(const QString& video, const double time, const QString& folder)
{
    // The time is part of the name, so stills taken from one video into the same folder don't
    // overwrite each other.
    const QString png = QDir(folder).filePath(QStringLiteral("at-%1.png").arg(time));
    QProcess ffmpeg;
    // With -ss after -i, ffmpeg decodes from the start and drops frames up to the time, so the
    // still doesn't snap to a key frame. -nostdin keeps it from reading the test's own input.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-i", video, "-ss", QString::number(time),
                                            "-frames:v", "1", png});
    // A program that is missing, hangs or fails gives a null picture.
    if (!ffmpeg.waitForFinished(30'000) || ffmpeg.exitCode() != 0)
        return {};
    return QImage(png);
}

// Columns of the picture holding something other than the flat colour of
// its top-left corner: the width of the caption drawn on it.
std::pair<int, int> drawnColumns(const QImage& picture)
{
    const QRgb flat = picture.pixel(0, 0);
    // Starting values no pixel can have: a picture without anything drawn returns {width, -1}.
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int difference = std::abs(qRed(pixel) - qRed(flat)) + std::abs(qGreen(pixel) - qGreen(flat))
                                   + std::abs(qBlue(pixel) - qBlue(flat));
            // The sum over the three channels leaves room for compression noise: a pixel 20 off in
            // each channel sums to 60 and still counts as flat.
            if (difference > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// A word typed at the end of a caption read from an .srt file is burned in
// for the caption's whole time, not from a time of its own.
TEST(VideoExportReal, AWordTypedAtTheEndOfAnSrtCaptionShowsFromItsStart)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    StyleStore styles(defaults);
    auto dialogs = std::make_unique<FakeDialogs>();
    const QString output = dir.filePath(QStringLiteral("flat captioned.mp4"));
    dialogs->saveFiles = {output};
    EditorModel model(standardEditorPorts({.dialogs = std::move(dialogs), .exporting = std::make_unique<RecordingPorts>()}),
                      styles);
    model.document().setCaptions(
        Captions::fromImported(CaptionFile::readSRT(u"1\n00:00:01,000 --> 00:00:03,000\nHello there\n")).captions);
    // Adds a third word to a caption that was read with a time for the whole cue only, 1 s to 3 s.
    model.edits().commitText(0, QStringLiteral("Hello there tonight"));
    const QString video = QStringLiteral(KELVO_TEST_VIDEOS "/flat.mp4");
    model.setVideo(video, video);

    model.videoExport().exportVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.videoExport().exportProgress(); }, 60'000));
    ASSERT_EQ(model.videoExport().exportError(), std::nullopt);

    // The first still is taken 0.12 s into the caption, the second 1.5 s in. If "tonight" came in
    // at a time of its own, the early columns would differ from the late ones.
    const QImage early = pictureAt(output, 1.12, dir.path());
    const QImage late = pictureAt(output, 2.5, dir.path());
    ASSERT_FALSE(early.isNull());
    ASSERT_FALSE(late.isNull());
    EXPECT_EQ(drawnColumns(pictureAt(output, 0.5, dir.path())).second, -1) << "nothing before the caption";
    const auto [left, right] = drawnColumns(late);
    // Also guards the comparison below: two pictures without a caption would have equal columns
    // and pass it.
    ASSERT_GT(right - left, 40) << "the caption is drawn";
    const auto [earlyLeft, earlyRight] = drawnColumns(early);
    EXPECT_NEAR(earlyLeft, left, 2);
    EXPECT_NEAR(earlyRight, right, 2);
}

}  // namespace
