/*
 * Encodes painted pictures and takes the records apart again to check cropping, scaling, layout
 * and colours. A record is a 21-byte header (mark, width, height, row bytes, time) followed by
 * rows of four-byte pixels without padding. PaddedPicture paints three regions by regionAt,
 * headerOf and pixelOf read a record back, and near compares colours where scaling may shift them
 * a little. Crops up to 1280 pixels wide are expected byte for byte; wider ones come out 1280
 * wide.
 */
#include "transcribe/engine_frame_encoder.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The members lie in the order a 32-bit ARGB pixel has in memory on a little-endian machine, so a
// pixel can be copied to and from this struct as four bytes.
struct Bgra {
    quint8 blue, green, red, alpha;
    bool operator==(const Bgra&) const = default;
};

// Three regions whose channels all differ: top left, top right, and the
// bottom half. A swapped channel, a flipped picture or a wrong stride moves
// one of them.
const Bgra topLeft{10, 20, 200, 255};
const Bgra topRight{200, 30, 40, 255};
const Bgra bottom{60, 180, 90, 255};
constexpr uchar paddingByte = 0xEE;

Bgra regionAt(QSize size, int x, int y)
{
    if (y >= size.height() / 2)
        return bottom;
    return x < size.width() / 2 ? topLeft : topRight;
}

// A picture whose rows carry 12 bytes of padding beyond their pixels.
class PaddedPicture {
public:
    explicit PaddedPicture(QSize size)
        : stride_(size.width() * 4 + 12), bytes_(std::make_unique<uchar[]>(stride_ * size.height()))
    {
        // Fills the row ends with a byte that stands out, so that padding copied into a record
        // shows up in the row comparison.
        std::memset(bytes_.get(), paddingByte, stride_ * size.height());
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const Bgra pixel = regionAt(size, x, y);
                std::memcpy(bytes_.get() + y * stride_ + 4 * x, &pixel, 4);
            }
        }
        // QImage does not copy this buffer. The buffer is declared before image_ and so outlives
        // it, but a plain copy of the QImage still points here and must not be used after the
        // picture is gone.
        image_ = QImage(bytes_.get(), size.width(), size.height(), stride_, QImage::Format_ARGB32_Premultiplied);
    }

    const QImage& image() const { return image_; }

private:
    qsizetype stride_;
    std::unique_ptr<uchar[]> bytes_;
    QImage image_;
};

struct Header {
    char mark;
    quint32 width, height, rowBytes;
    double time;
};

Header headerOf(const QByteArray& record)
{
    const char* bytes = record.constData();
    // The fields follow one another without gaps, at 1, 5, 9 and 13, so the record can't be cast
    // to Header, whose members the compiler aligns.
    return {bytes[0], qFromLittleEndian<quint32>(bytes + 1), qFromLittleEndian<quint32>(bytes + 5),
            qFromLittleEndian<quint32>(bytes + 9), std::bit_cast<double>(qFromLittleEndian<quint64>(bytes + 13))};
}

Bgra pixelOf(const QByteArray& record, int x, int y)
{
    const Header header = headerOf(record);
    Bgra pixel;
    // For x 640 and y 100 in a picture 1280 wide, the offset is 21 + 100 * 5120 + 2560 = 514,581.
    // Callers must keep x and y inside the sent picture.
    std::memcpy(&pixel, record.constData() + EngineFrameEncoder::headerSize + y * header.rowBytes + 4 * x, 4);
    return pixel;
}

bool near(const Bgra& a, const Bgra& b)
{
    const auto close = [](int x, int y) { return std::abs(x - y) <= 3; };
    return close(a.blue, b.blue) && close(a.green, b.green) && close(a.red, b.red) && close(a.alpha, b.alpha);
}

struct EncodeCase {
    const char* name;
    QSize picture;
    std::optional<QRectF> box;
    std::optional<QSize> sent;  // none: no record
    QPoint cropOrigin;          // where the sent picture starts in the source, when copied
};

class EncodeTable : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTable, CropsScalesAndLaysOutTheRecord)
{
    const EncodeCase& c = GetParam();
    const PaddedPicture picture(c.picture);
    EngineFrameEncoder encoder;
    const std::optional<QByteArray> record = encoder.encode(picture.image(), c.box, 1234.5);
    ASSERT_EQ(record.has_value(), c.sent.has_value());
    if (!record)
        return;

    const QSize sent = *c.sent;
    const Header header = headerOf(*record);
    EXPECT_EQ(header.mark, 'F');
    EXPECT_EQ(header.width, quint32(sent.width()));
    EXPECT_EQ(header.height, quint32(sent.height()));
    EXPECT_EQ(header.rowBytes, quint32(sent.width() * 4));
    EXPECT_EQ(header.time, 1234.5);
    ASSERT_EQ(record->size(), EngineFrameEncoder::headerSize + sent.width() * sent.height() * 4);

    const QRect rect = EngineFrameEncoder::pixelRect(c.picture, c.box);
    if (rect.size() == sent) {
        // Unscaled: every byte as in the source, none of its padding.
        for (int y = 0; y < sent.height(); ++y) {
            const uchar* source = picture.image().constScanLine(c.cropOrigin.y() + y) + 4 * c.cropOrigin.x();
            const char* row = record->constData() + EngineFrameEncoder::headerSize + y * sent.width() * 4;
            ASSERT_EQ(std::memcmp(source, row, sent.width() * 4), 0) << "row " << y;
        }
        return;
    }
    // Scaled: each region keeps its colour where it lies in the sent picture
    // (a picture of a few rows mixes them).
    if (sent.height() < 16)
        return;
    // The points lie well away from the borders between regions, where scaling blends colours. In
    // the Full HD case the first is (255, 143) in the sent picture and (384, 216) in the source,
    // both top left.
    for (const QPointF at : {QPointF(0.2, 0.2), QPointF(0.8, 0.2), QPointF(0.5, 0.8)}) {
        const int x = int(at.x() * (sent.width() - 1));
        const int y = int(at.y() * (sent.height() - 1));
        const Bgra expected = regionAt(c.picture, rect.left() + int(at.x() * rect.width()),
                                       rect.top() + int(at.y() * rect.height()));
        const Bgra got = pixelOf(*record, x, y);
        EXPECT_TRUE(near(got, expected)) << "at " << x << "," << y << ": " << int(got.blue) << " "
                                         << int(got.green) << " " << int(got.red) << " " << int(got.alpha);
    }
}

// A box is widened to whole pixels and cut to the picture: 10.4 to 109.6 becomes 10 to 110, so 100
// wide. From 319.5 one column is left after cutting, which is too narrow for a record. Scaled
// heights are rounded down but kept at two or more: 3 * 1280 / 1281 gives 2, and 4 * 1280 / 4000
// gives 1, raised to 2.
INSTANTIATE_TEST_SUITE_P(
    Frames, EncodeTable,
    testing::Values(
        EncodeCase{"WholeSmallPictureIsCopied", {64, 48}, std::nullopt, QSize(64, 48), {0, 0}},
        EncodeCase{"FractionalBoxWidensToWholePixels", {1920, 1080}, QRectF(10.4, 20.6, 99.2, 50.1),
                   QSize(100, 51), {10, 20}},
        EncodeCase{"BoxAcrossTheMiddleIsCopied", {320, 240}, QRectF(150, 100, 40, 40), QSize(40, 40), {150, 100}},
        EncodeCase{"FullHdScalesToTwoThirds", {1920, 1080}, std::nullopt, QSize(1280, 720)},
        EncodeCase{"WideBoxScalesByItsWidth", {1920, 1080}, QRectF(100, 0, 1600, 1080), QSize(1280, 864)},
        EncodeCase{"JustTooWideKeepsTwoRows", {1281, 3}, std::nullopt, QSize(1280, 2)},
        EncodeCase{"VeryWideKeepsTwoRowsNotOne", {4000, 4}, std::nullopt, QSize(1280, 2)},
        EncodeCase{"TwoByTwoBox", {320, 240}, QRectF(7, 9, 2, 2), QSize(2, 2), {7, 9}},
        EncodeCase{"BoxOverTheEdgeIsCut", {320, 240}, QRectF(300, 220, 50, 50), QSize(20, 20), {300, 220}},
        EncodeCase{"BoxOutsideThePicture", {320, 240}, QRectF(400, 10, 50, 50), std::nullopt},
        EncodeCase{"BoxOnePixelWideAfterCutting", {320, 240}, QRectF(319.5, 10, 50, 50), std::nullopt},
        EncodeCase{"EmptyBox", {320, 240}, QRectF(10, 10, 0, 0), std::nullopt},
        EncodeCase{"BoxWithoutNumbers", {320, 240}, QRectF(qQNaN(), 10, 50, 50), std::nullopt}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(EngineFrameEncoder, RecordLengthOfTheFractionalBox)
{
    const PaddedPicture picture({1920, 1080});
    EngineFrameEncoder encoder;
    // 100 * 51 pixels of four bytes make 20,400, and the header adds 21.
    EXPECT_EQ(encoder.encode(picture.image(), QRectF(10.4, 20.6, 99.2, 50.1), 0)->size(), 20'421);
}

// A scale factor in floating point sends hundreds of widths at 1279 pixels.
TEST(EngineFrameEncoder, EveryWideRectangleIsSentAtFullWidth)
{
    for (int width = 1281; width <= 8192; ++width) {
        const int height = width * 9 / 16;
        const QSize sent = EngineFrameEncoder::scaledSize({width, height});
        ASSERT_EQ(sent.width(), 1280) << width;
        // Integer arithmetic rounds the height down: width 1366 has height 768, and 768 * 1280 /
        // 1366 gives 719.
        ASSERT_EQ(sent.height(), std::max<qint64>(2, qint64(height) * 1280 / width)) << width;
    }
}

TEST(EngineFrameEncoder, ScalingKeepsTranslucence)
{
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const Bgra opaque{200, 100, 50, 255};
    const Bgra translucent{30, 60, 90, 128};
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x)
            std::memcpy(picture.scanLine(y) + 4 * x, y < 540 ? &opaque : &translucent, 4);
    }
    EngineFrameEncoder encoder;
    const std::optional<QByteArray> record = encoder.encode(picture, std::nullopt, 0);
    ASSERT_TRUE(record);
    EXPECT_TRUE(near(pixelOf(*record, 640, 100), opaque));
    EXPECT_TRUE(near(pixelOf(*record, 640, 600), translucent));

    // The same encoder, now with an opaque picture of the same size.
    picture.fill(QColor(50, 100, 200));
    // This spot was translucent in the first record, so anything the encoder kept from that
    // picture would show. The fill is given as red, green, blue and equals the opaque pixel above.
    EXPECT_TRUE(near(pixelOf(*encoder.encode(picture, std::nullopt, 0), 640, 600), opaque));
}

// Wide pictures are scaled by swscale, which reads and writes in blocks of
// pixels: every size must come out whole, from pictures with room past
// their rows and from plain ones.
TEST(EngineFrameEncoder, ScalesPicturesOfEverySizeWithinTheirRows)
{
    const QSize sizes[]{{1281, 3}, {1366, 768}, {1921, 1081}, {2161, 3841}, {3840, 2160}, {7680, 4320}};
    EngineFrameEncoder encoder;
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << 'x' << size.height());
        const PaddedPicture padded(size);
        // Plain images have no room past their last row; boxes reaching the
        // picture's corner read up to its very last byte.
        const QImage plain = padded.image().copy();
        for (const QImage& picture : {padded.image(), plain}) {
            // The second box is 1290 wide and ends at the right edge. For the 1281-pixel picture
            // it starts at -9 and is cut to 1281, so each box still needs scaling.
            for (const std::optional<QRectF>& box :
                 {std::optional<QRectF>(), std::optional<QRectF>(QRectF(QPointF(size.width() - 1290, 0), QSizeF(1290, size.height())))}) {
                const std::optional<QByteArray> record = encoder.encode(picture, box, 0);
                ASSERT_TRUE(record);
                const Header header = headerOf(*record);
                EXPECT_EQ(header.width, 1280u);
                // The last pixel of the last row shows whether the final block of a row was
                // written whole.
                EXPECT_TRUE(near(pixelOf(*record, 1279, int(header.height) - 1), bottom));
            }
        }
    }
}

TEST(EngineFrameEncoder, PicturesOfOtherFormatsAreConverted)
{
    QImage picture(64, 32, QImage::Format_RGB888);
    picture.fill(QColor(200, 20, 10));
    EngineFrameEncoder encoder;
    const std::optional<QByteArray> record = encoder.encode(picture, std::nullopt, 0);
    ASSERT_TRUE(record);
    // Compared exactly, since a picture 64 wide is not scaled. QColor takes red first, so 200, 20,
    // 10 comes back as 10, 20, 200.
    EXPECT_EQ(pixelOf(*record, 5, 5), (Bgra{10, 20, 200, 255}));
}

}  // namespace
