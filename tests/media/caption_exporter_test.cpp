/*
 * Exports small test clips with captions and reads the written files back, through libavformat for
 * size, rate, colours and sound and through VideoPlayer::frameImage for pixels. Whole exports go
 * through runExport, which runs exportVideo on a worker thread while the calling thread spins an
 * event loop, and hands back the failure text and the progress in an ExportRun. Tests write into a
 * QTemporaryDir of their own, so a folder listing can show what an export leaves behind. The
 * expected strip height comes from the same CaptionStyle that the exports are given, through
 * barHeight.
 */
#include "media/caption_exporter.h"

#include "captions/caption_fixtures.h"
#include "captions/caption_style.h"
#include "media/caption_compositor.h"
#include "media/media_file.h"
#include "media/test_videos.h"
#include "media/video_colors.h"
#include "media/video_player.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using CaptionExporter::exportVideo;
using CaptionExporter::Failure;

// What libavformat reads in a written file.
struct Written {
    QSize size;
    double frameRate = 0;
    // The count the container itself states (nb_frames), which libavformat leaves at 0 where it
    // isn't known; no picture is decoded to get it.
    int64_t frames = 0;
    VideoColors colors;
    // Empty when the file has no audio stream; the two times below, in seconds, then stay 0.
    std::optional<QString> sound;  // codec name
    double soundStart = 0;
    double soundLength = 0;
};

// Goes through the streams once and fills one set of fields per kind, so the last video and the
// last audio stream win if a file has several.
Written probe(const QString& path)
{
    const FormatContextHandle file = openMediaFile(path);
    Written written;
    for (unsigned i = 0; i < file->nb_streams; ++i) {
        const AVStream& stream = *file->streams[i];
        const AVCodecParameters& codec = *stream.codecpar;
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
            written.size = {codec.width, codec.height};
            written.frameRate = av_q2d(stream.avg_frame_rate);
            written.frames = stream.nb_frames;
            written.colors = VideoColors::of(codec);
        } else if (codec.codec_type == AVMEDIA_TYPE_AUDIO) {
            const StreamSpan span = streamSpan(*file, stream);
            written.sound = QString::fromUtf8(avcodec_get_name(codec.codec_id));
            written.soundStart = span.start;
            // A stream without a known end counts as ending where it starts, which gives a length
            // of 0.
            written.soundLength = span.end.value_or(span.start) - span.start;
        }
    }
    return written;
}

struct ExportRun {
    std::optional<QString> failure;
    std::vector<double> progress;
    // Each report is and-ed in, so one report on another thread makes this false for good. It is
    // also true after no report at all, so a test of it has to check that there were reports.
    bool progressOnMainThread = true;
};

// Exports on a worker thread, as the application does, while this thread
// takes the progress reports.
ExportRun runExport(const QString& source, const QString& output, const Captions& captions, const CaptionStyle& style,
              std::stop_source stop = {}, const std::function<void(double)>& onProgress = {})
{
    ExportRun run;
    // Made before the worker starts, because the worker posts its quit to this object.
    QEventLoop loop;
    // Everything is captured by reference, which holds because the worker is joined before this
    // function returns.
    std::thread worker([&] {
        try {
            exportVideo(
                source, captions, style, output,
                [&](double fraction) {
                    run.progress.push_back(fraction);
                    run.progressOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
                    if (onProgress)
                        onProgress(fraction);
                },
                stop.get_token(), {.progressInterval = std::chrono::seconds(0)});
        } catch (const Failure& failure) {
            // Only Failure is turned into a result. Another exception would leave the thread's
            // function and end the whole test program through std::terminate.
            run.failure = failure.message();
        }
        // Queued, so that quit runs inside the loop. An export that fails at once can finish
        // before exec() begins: the posted call then waits for the loop, while a direct quit()
        // would be lost and exec() would never return.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The failure is written on the worker, so the run is complete for the caller only after the
    // join.
    worker.join();
    return run;
}

// Five words with one time each, 0.3 seconds apart: "Hello" at 0 and "you" at 1.2.
Captions sayHello()
{
    return document(timedWords("Hello there, how are you", {0.0, 0.3, 0.6, 0.9, 1.2}));
}

CaptionStyle barStyle()
{
    CaptionStyle style;
    style.placement = CaptionStyle::Placement::bar;
    style.boxColor = QStringLiteral("FF0000");
    return style;
}

// Takes the size of the picture as shown, so a turned clip passes its upright size. A fraction in
// the style's height is dropped.
int barHeight(QSize picture)
{
    return int(barStyle().barHeight(picture.width(), picture.height()));
}

// Feeds the open file to the hash instead of loading it whole first. A file that can't be opened
// gives an empty array.
QByteArray contentHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Compares each colour channel by itself and ignores alpha, since encoding shifts colours a
// little. Against red (255, 0, 0), a pixel of (232, 24, 16) is 23, 24 and 16 off and passes; a
// green of 25 would fail. Red and blue are 255 apart in two channels, so neither can pass for the
// other.
bool near(QRgb found, QRgb wanted)
{
    constexpr int slack = 24;
    return std::abs(qRed(found) - qRed(wanted)) <= slack && std::abs(qGreen(found) - qGreen(wanted)) <= slack
           && std::abs(qBlue(found) - qBlue(wanted)) <= slack;
}

constexpr QRgb red = 0xffff0000;
constexpr QRgb blue = 0xff0000ff;

TEST(CaptionExporterFrameRate, roundsTheStatedRateOrFallsBackTo30)
{
    // The limits apply to the stated rate, before rounding: 1.4 is accepted and becomes 1 while
    // 1.0 itself falls back to 30, and 120.0 stands while 120.5 falls back.
    const std::vector<std::pair<std::optional<double>, int>> cases{
        {29.97, 30}, {23.976, 24}, {59.94, 60}, {120.0, 120}, {120.5, 30}, {1.0, 30},
        {1.4, 1},    {1.5, 2},     {0.0, 30},   {std::nullopt, 30},         {std::nan(""), 30},
    };
    for (const auto& [stated, rate] : cases)
        EXPECT_EQ(CaptionExporter::frameRate(stated), rate) << stated.value_or(-1);
}

TEST(CaptionExporterFrameSize, addsTheStripAndPadsToEvenSides)
{
    // The strip is added first and the sum is padded: 240 + 45 = 285 becomes 286, while 1920 + 90
    // = 2010 is even already. Without a strip, odd sides still grow by one, as 321 x 241 does to
    // 322 x 242.
    EXPECT_EQ(CaptionExporter::frameSize({320, 240}, 0), QSize(320, 240));
    EXPECT_EQ(CaptionExporter::frameSize({321, 241}, 0), QSize(322, 242));
    EXPECT_EQ(CaptionExporter::frameSize({320, 240}, 45), QSize(320, 286));
    EXPECT_EQ(CaptionExporter::frameSize({1080, 1920}, 90), QSize(1080, 2010));
}

// Where the copy's sound begins and how long it lasts, in seconds.
struct SoundPart {
    double start;
    double length;
};

struct ClipCase {
    const char* name;
    const char* clip;
    bool bar;
    QSize picture;  // upright
    int frameRate;
    // Counted at the copy's frame rate: 90 frames at 30 are 3 seconds.
    int64_t frames;
    // Empty means that the copy must have no audio stream at all.
    std::optional<SoundPart> sound;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ClipCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class CaptionExporterClips : public testing::TestWithParam<ClipCase> {};

TEST_P(CaptionExporterClips, writesTheCaptionedCopy)
{
    const ClipCase& c = GetParam();
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    CaptionStyle style = barStyle();
    if (!c.bar)
        style.placement = CaptionStyle::Placement::onVideo;

    const ExportRun run = runExport(testVideo(c.clip), output, sayHello(), style);
    ASSERT_FALSE(run.failure) << run.failure->toStdString();
    const Written written = probe(output);
    // The size is worked out from the upright picture, so a turned clip has to come out with its
    // sides swapped and the strip added to its upright height.
    EXPECT_EQ(written.size, CaptionExporter::frameSize(c.picture, c.bar ? barHeight(c.picture) : 0));
    EXPECT_EQ(written.frameRate, c.frameRate);
    EXPECT_EQ(written.frames, c.frames);
    // Players show the copy in the colours they show the source in.
    EXPECT_EQ(written.colors, probe(testVideo(c.clip)).colors);
    // Fails for unexpected sound as well as for missing sound, and ends the test before the lines
    // below read an empty value.
    ASSERT_EQ(written.sound.has_value(), c.sound.has_value());
    if (c.sound) {
        EXPECT_EQ(*written.sound, QStringLiteral("aac"));
        // Sound is encoded in whole AAC frames, commonly 1024 samples or about 21 ms at 48 kHz, so
        // start and length can't match to the sample.
        EXPECT_NEAR(written.soundStart, c.sound->start, 0.05);
        EXPECT_NEAR(written.soundLength, c.sound->length, 0.05);
    }
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("out.mp4")});
}

// The columns have to agree with each other: late sound starting at 1.98 and lasting 2.02 ends at
// 4 seconds, which is 120 frames at 30. The function at the end makes the clip names into test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptionExporterClips,
    testing::Values(
        ClipCase{"plainWithStrip", "export-plain.mp4", true, {320, 240}, 30, 90, SoundPart{0, 3}},
        ClipCase{"turnedUpright", "export-rotated.mp4", true, {240, 320}, 30, 90, SoundPart{0, 3}},
        ClipCase{"lateSoundStaysLate", "export-late-sound.mp4", false, {320, 240}, 30, 120, SoundPart{1.98, 2.02}},
        ClipCase{"soundBeforeThePictureIsLeftOut", "export-sound-before.mkv", false, {320, 240}, 30, 60, {}},
        ClipCase{"silent", "export-silent.mp4", false, {320, 240}, 30, 60, {}},
        ClipCase{"pcmSoundBecomesAac", "export-pcm.mov", false, {320, 240}, 30, 60, SoundPart{0, 2}},
        ClipCase{"film", "export-rate-24000.mp4", false, {320, 240}, 24, 25, {}},
        ClipCase{"ntsc", "export-rate-30000.mp4", false, {320, 240}, 30, 31, {}},
        ClipCase{"ntscDouble", "export-rate-60000.mp4", false, {320, 240}, 60, 61, {}},
        ClipCase{"oddSidesPadded", "export-odd.mp4", false, {321, 241}, 30, 30, {}},
        ClipCase{"joinedWithSoundStartingAgain", "export-joined.ts", false, {640, 360}, 30, 30, SoundPart{0, 1}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

TEST(CaptionExporter, burnsTheStripBelowThePictureOrAboveIt)
{
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    const int bar = barHeight({320, 240});
    // Both rounds write to the same path, so the second export also has to replace the first one's
    // file.
    for (const Captions::Position position : {Captions::Position::bottom, Captions::Position::top}) {
        SCOPED_TRACE(int(position));
        Captions captions = sayHello();
        captions.position = position;
        ASSERT_FALSE(runExport(testVideo("export-blue.mp4"), output, captions, barStyle()).failure);
        const QImage frame = VideoPlayer::frameImage(output, 1.0);
        // Expects no padding row, which holds as long as 240 plus the strip's height is even.
        ASSERT_EQ(frame.size(), QSize(320, 240 + bar));
        // With the strip on top, the picture's first row moves down by the strip's height; with
        // the strip below, the picture stays at row 0 and the strip starts at row 240.
        const int stripTop = position == Captions::Position::top ? 0 : 240;
        const int pictureTop = position == Captions::Position::top ? bar : 0;
        // The strip's left margin holds no text.
        EXPECT_PRED2(near, frame.pixel(4, stripTop + bar / 2), red);
        EXPECT_PRED2(near, frame.pixel(160, pictureTop + 120), blue);
    }
}

// The caption is blended into the picture's own samples on some paths and
// composed in RGB on others; either way it must come out in its colour for
// each way a video can describe its colours.
TEST(CaptionExporter, burnsCaptionsOnThePictureWhereTheyBelong)
{
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    CaptionStyle style;
    style.background = CaptionStyle::Background::box;
    style.boxColor = QStringLiteral("FF0000");
    // Text and box share one colour, so the middle of the box is red whether or not a letter
    // covers it.
    style.textColor = QStringLiteral("FF0000");
    style.boxOpacity = 1;
    style.lines = 1;
    const Captions captions = document(timedWords("Hello", {0}));
    // Renders the caption with the style and picture size of the exports, to learn where its box
    // lies without repeating the layout here.
    const std::optional<QImage> caption = style.render(QStringLiteral("Hello"), 320, 240);
    ASSERT_TRUE(caption);
    const int top = CaptionCompositor::captionTop(Captions::Position::bottom, {}, 240, 240, caption->height());
    // The middle of the caption's box, in the frame.
    QRect box;
    for (int y = 0; y < caption->height(); ++y) {
        for (int x = 0; x < caption->width(); ++x) {
            // Only fully opaque pixels count, which leaves out soft edges and the clear space
            // around the box. The rectangle grows to hold each of them.
            if (qAlpha(caption->pixel(x, y)) == 255)
                box |= QRect(x, y, 1, 1);
        }
    }
    // An empty rectangle would put the sample points below at places that mean nothing.
    ASSERT_FALSE(box.isEmpty());

    for (const char* clip : {"export-blue.mp4", "export-blue-709.mp4", "export-blue-full.mp4"}) {
        SCOPED_TRACE(clip);
        ASSERT_FALSE(runExport(testVideo(clip), output, captions, style).failure);
        const QImage frame = VideoPlayer::frameImage(output, 1.0);
        EXPECT_PRED2(near, frame.pixel(box.center().x(), top + box.center().y()), red);
        // Eight rows above the box, so that colour smeared across its edge by the encoding doesn't
        // count.
        EXPECT_PRED2(near, frame.pixel(box.center().x(), top + box.top() - 8), blue);
        EXPECT_PRED2(near, frame.pixel(160, 20), blue);
    }
}

// The mean difference, per colour component, between two pictures over the
// rows given.
double meanDifference(const QImage& one, const QImage& other, int rows)
{
    // Reads both pictures at the same places, so the other one must be at least as wide as the
    // first, and both need the given number of rows, which must be above 0.
    double sum = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Three components per pixel: pictures that differ by 3 levels in each component everywhere
    // give 3.0.
    return sum / (3.0 * rows * one.width());
}

// Away from the captions the copy shows what the source shows, whether its
// pictures are copied as they are or turned upright first.
TEST(CaptionExporter, keepsThePictureOutsideTheCaptions)
{
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    CaptionStyle style;
    style.placement = CaptionStyle::Placement::onVideo;
    for (const char* clip : {"export-plain.mp4", "export-rotated.mp4"}) {
        SCOPED_TRACE(clip);
        ASSERT_FALSE(runExport(testVideo(clip), output, sayHello(), style).failure);
        const QImage source = VideoPlayer::frameImage(testVideo(clip), 2.0);
        const QImage copy = VideoPlayer::frameImage(output, 2.0);
        // Has to hold before the pixels are compared. For the rotated clip it also shows that the
        // copy has the same upright shape as the source when shown.
        ASSERT_EQ(copy.size(), source.size());
        // Only the upper half is compared, and a mean of under 3 levels out of 255 leaves room for
        // the loss of encoding again.
        EXPECT_LT(meanDifference(copy, source, source.height() / 2), 3.0);
    }
}

// Every picture of a source whose times are rounded to the millisecond is
// shown on its own frame: none is shown twice while the next is left out.
TEST(CaptionExporter, showsEachPictureOfMillisecondTimesOnce)
{
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    ASSERT_FALSE(runExport(testVideo("export-millisecond.mkv"), output, sayHello(), barStyle()).failure);
    // Null until the first frame has been read, as that one has nothing to be compared with. From
    // then on each frame is compared with the one just before it.
    QImage last;
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        // The middle of frame n, away from any rounding of its time.
        const QImage frame = VideoPlayer::frameImage(output, (n + 0.5) / 30);
        ASSERT_FALSE(frame.isNull());
        // Encoding alone leaves a picture shown twice less apart than this.
        if (!last.isNull())
            EXPECT_GT(meanDifference(frame, last, frame.height() / 2), 1.0);
        last = frame;
    }
}

TEST(CaptionExporter, reportsProgressOnTheMainThreadEndingWithOne)
{
    const QTemporaryDir folder;
    const ExportRun run = runExport(testVideo("export-plain.mp4"), folder.filePath(QStringLiteral("out.mp4")), sayHello(),
                              barStyle());
    ASSERT_FALSE(run.failure);
    // Makes front() and back() valid below and gives the check of the order something to compare.
    ASSERT_GE(run.progress.size(), 2u);
    EXPECT_TRUE(run.progressOnMainThread);
    // Equal neighbours are allowed. Together with a first value of at least 0 and a last value of
    // exactly 1, this keeps every report between 0 and 1.
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
    EXPECT_GE(run.progress.front(), 0);
    EXPECT_EQ(run.progress.back(), 1);
}

TEST(CaptionExporter, refusesToWriteOverTheSource)
{
    const QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("talk.mp4"));
    // The source is a copy in the test's own folder, so an export that did write over it wouldn't
    // spoil the clip for other tests.
    ASSERT_TRUE(QFile::copy(testVideo("export-plain.mp4"), source));
    const QString link = folder.filePath(QStringLiteral("link.mp4"));
    ASSERT_TRUE(QFile::link(source, link));
    const QByteArray before = contentHash(source);

    // Three ways to name one file: its own path, a link to it and a path with an extra "./".
    // Comparing the path texts would catch only the first.
    for (const QString& output : {source, link, folder.filePath(QStringLiteral("./talk.mp4"))}) {
        const ExportRun run = runExport(source, output, sayHello(), barStyle());
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(*run.failure, QStringLiteral("The captioned video can't replace the video it is made from."));
        // The refusal has to come before any work is reported.
        EXPECT_TRUE(run.progress.empty());
    }
    EXPECT_EQ(contentHash(source), before);
}

TEST(CaptionExporter, stoppingLeavesNoFileAndAnEarlierFileAsItWas)
{
    const QTemporaryDir folder;
    const QString source = testVideo("export-long.mp4");
    const QByteArray sourceBefore = contentHash(source);
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    {
        // The inner block closes this file before the exports start, so its text is on disk by
        // then.
        QFile earlier(output);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file");
    }

    // Stopped before it starts, and stopped at its first report of progress.
    std::stop_source before;
    before.request_stop();
    std::stop_source midway;
    // Copies of a stop_source share one state, so the request made in the callback reaches the
    // export even though runExport takes its stop source by value.
    for (std::stop_source* stop : {&before, &midway}) {
        const ExportRun run = runExport(source, output, sayHello(), barStyle(), *stop,
                                  [&](double) { midway.request_stop(); });
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(*run.failure, QStringLiteral("Saving the video was stopped."));
        // Hidden entries are listed too, so an unfinished file under a dot name would be noticed.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("out.mp4")});
        QFile earlier(output);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        // The old text must still be there in full, so a stopped export may neither empty the
        // earlier file nor replace it.
        EXPECT_EQ(earlier.readAll(), "an earlier file");
    }
    EXPECT_EQ(contentHash(source), sourceBefore);
}

TEST(CaptionExporter, aSourceCutWhileItIsReadFailsAndLeavesNoFile)
{
    const QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.mp4"));
    ASSERT_TRUE(QFile::copy(testVideo("export-long.mp4"), source));
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    bool cut = false;
    const ExportRun run = runExport(source, output, sayHello(), barStyle(), {}, [&](double fraction) {
        // Waits until a fifth of the work is reported, so that the file has been opened and is
        // being read when it shrinks, and does nothing more once the cut has succeeded.
        if (cut || fraction < 0.2)
            return;
        QFile file(source);
        // Keeps the first fifth of the bytes. If resizing fails, the flag stays false and the next
        // report tries again.
        cut = file.resize(file.size() / 5);
    });
    // Shows that the failure below comes after a real cut.
    ASSERT_TRUE(cut);
    ASSERT_TRUE(run.failure);
    EXPECT_TRUE(run.failure->startsWith(QStringLiteral("The video can't be read ("))) << run.failure->toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("source.mp4")});
}

TEST(CaptionExporter, failsWithASentence)
{
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    const struct {
        QString source;
        QString output;
        // The start of the expected message. Where it ends with an open bracket, the reason that
        // follows is left unchecked.
        QString failure;
    } cases[]{
        {testVideo("audio.m4a"), output, QStringLiteral("The video file has no picture.")},
        {testVideo("random.mp4"), output, QStringLiteral("The video can't be read (")},
        // Cut off half-way before the export begins: its index promises more.
        {testVideo("truncated.mp4"), output,
         QStringLiteral("The video can't be read (its pictures end before the video does).")},
        {testVideo("export-plain.mp4"), folder.filePath(QStringLiteral("missing/out.mp4")),
         QStringLiteral("The captioned video couldn't be written (")},
    };
    for (const auto& c : cases) {
        const ExportRun run = runExport(c.source, c.output, sayHello(), barStyle());
        ASSERT_TRUE(run.failure) << c.source.toStdString();
        EXPECT_TRUE(run.failure->startsWith(c.failure)) << run.failure->toStdString();
        // Three cases share one output path, so a file left by one of them would also show up in
        // the next.
        EXPECT_FALSE(QFile::exists(c.output));
    }
}

}  // namespace
