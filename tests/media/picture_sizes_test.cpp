// Pictures of every size through every path that scales or converts them.
// swscale's vector code writes whole blocks of pixels, so a destination
// without room past its rows is overrun on sizes that aren't a multiple of
// the block (portrait phone videos among them). The overrun happens inside
// libswscale, which AddressSanitizer doesn't see: ctest also runs these
// cases with glibc's checked allocator, which does.

#include "captions/caption_fixtures.h"
#include "captions/caption_style.h"
#include "media/bgra_converter.h"
#include "media/caption_exporter.h"
#include "media/test_videos.h"
#include "media/track_frame_source.h"
#include "media/video_player.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// One grey in every format: components chosen so that the picture reads as
// mid-grey whatever the format's layout.
FrameHandle greyPicture(AVPixelFormat format, QSize size)
{
    FrameHandle picture = makeFrame();
    picture->format = format;
    picture->width = size.width();
    picture->height = size.height();
    EXPECT_GE(av_frame_get_buffer(picture.get(), 0), 0);
    const bool deep = av_pix_fmt_desc_get(format)->comp[0].depth > 8;
    for (int plane = 0; plane < AV_NUM_DATA_POINTERS && picture->buf[plane]; ++plane) {
        uint8_t* const bytes = picture->buf[plane]->data;
        const std::size_t length = picture->buf[plane]->size;
        if (deep) {
            // 10-bit samples of 512, little-endian: grey in luma and chroma.
            for (std::size_t i = 0; i + 1 < length; i += 2) {
                bytes[i] = 0x00;
                bytes[i + 1] = 0x02;
            }
        } else {
            std::fill_n(bytes, length, uint8_t(128));
        }
    }
    return picture;
}

bool greyish(QRgb pixel)
{
    return std::abs(qRed(pixel) - qGreen(pixel)) < 12 && std::abs(qGreen(pixel) - qBlue(pixel)) < 12
           && qRed(pixel) > 80 && qRed(pixel) < 180;
}

const QSize pictureSizes[]{
    {2, 2}, {3, 3}, {7, 5}, {33, 17}, {360, 640}, {362, 640}, {540, 960}, {641, 361}, {1366, 768},
};

TEST(PictureSizesTest, ConverterWritesEveryFormatAndSizeWithinItsPicture)
{
    const AVPixelFormat formats[]{
        AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_NV12,  AV_PIX_FMT_YUV422P,
        AV_PIX_FMT_YUV444P, AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_RGB24, AV_PIX_FMT_GRAY8,
    };
    // As thumbnails and still frames are made, and as played frames are.
    const BgraConverter::Kind kinds[]{
        {},
        BgraConverter::played,
    };
    for (const BgraConverter::Kind& kind : kinds) {
        for (const AVPixelFormat format : formats) {
            BgraConverter converter(kind);
            for (const QSize size : pictureSizes) {
                const FrameHandle picture = greyPicture(format, size);
                const QSize half(std::max(1, size.width() / 2), std::max(1, size.height() / 2));
                for (const QSize target : {size, half, QSize(size.width() + 1, size.height())}) {
                    SCOPED_TRACE(testing::Message() << av_get_pix_fmt_name(format) << ' ' << size.width() << 'x'
                                                    << size.height() << " to " << target.width() << 'x'
                                                    << target.height());
                    const QImage image = converter.convert(*picture, target);
                    ASSERT_EQ(image.size(), target);
                    EXPECT_TRUE(greyish(image.pixel(target.width() - 1, target.height() - 1)));
                }
            }
        }
    }
}

TEST(PictureSizesTest, ConverterWritesEightKPictures)
{
    BgraConverter converter;
    const QSize eightK(7680, 4320);
    const FrameHandle picture = greyPicture(AV_PIX_FMT_YUV420P, eightK);
    for (const QSize target : {eightK, QSize(1279, 719)}) {
        const QImage image = converter.convert(*picture, target);
        ASSERT_EQ(image.size(), target);
        EXPECT_TRUE(greyish(image.pixel(target.width() - 1, target.height() - 1)));
    }
}

// The videos make_test_videos.sh writes in each size: portrait phone sizes,
// square, odd and tiny.
const char* const sizedVideos[]{
    "size-360x640.mp4", "size-540x960.mp4", "size-480x480.mp4",
    "size-353x641.mp4", "size-3x5.mkv",     "size-2x2.mp4",
};

TEST(PictureSizesTest, ThumbnailsAndStillFramesOfEverySize)
{
    for (const char* name : sizedVideos) {
        SCOPED_TRACE(name);
        const QString video = testVideo(name);
        const QSize size = VideoPlayer::probe(video).size.toSize();
        // At full size as previews take them, and small as the timeline does.
        for (const int largestSide : {1280, 97}) {
            const std::optional<VideoPlayer::Thumbnail> thumbnail = VideoPlayer::thumbnail(video, 0.1, largestSide);
            ASSERT_TRUE(thumbnail);
            EXPECT_FALSE(thumbnail->picture.isNull());
            EXPECT_LE(std::max(thumbnail->picture.width(), thumbnail->picture.height()), std::max(largestSide, 2));
        }
        const QImage still = VideoPlayer::frameImage(video, 0.1);
        EXPECT_EQ(still.size(), size);
    }
}

TEST(PictureSizesTest, PlayedFramesOfEverySize)
{
    for (const char* name : sizedVideos) {
        SCOPED_TRACE(name);
        TrackFrameSource frames(VideoTrack::open(testVideo(name)));
        frames.start(0);
        int pictures = 0;
        while (frames.next().status == VideoTrack::Read::Status::picture && pictures < 3) {
            EXPECT_FALSE(frames.picture().isNull());
            ++pictures;
        }
        EXPECT_GT(pictures, 0);
    }
}

TEST(PictureSizesTest, ExportsOfEverySize)
{
    // Odd sides and the caption bar send the pictures through the RGB path;
    // even 4:2:0 pictures through the copying one.
    QTemporaryDir folder;
    CaptionStyle bar;
    bar.placement = CaptionStyle::Placement::bar;
    const struct {
        const char* name;
        CaptionStyle style;
    } styles[]{{"on the picture", {}}, {"in a bar", bar}};
    const Captions captions = document(timedWords("Hello there", {0.0, 0.1}));
    const QString output = folder.filePath(QStringLiteral("out.mp4"));
    for (const char* name : sizedVideos) {
        for (const auto& style : styles) {
            SCOPED_TRACE(testing::Message() << name << ' ' << style.name);
            std::optional<QString> failure;
            std::thread worker([&] {
                try {
                    CaptionExporter::exportVideo(testVideo(name), captions, style.style, output);
                } catch (const CaptionExporter::Failure& f) {
                    failure = f.message();
                }
            });
            worker.join();
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_TRUE(QFile::remove(output));
        }
    }
}

}  // namespace
