#include "sign-engine/movement_record.h"
#include "transcribe/engine_frame_encoder.h"
#include "transcribe/engine_message.h"

#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <bit>

#include <gtest/gtest.h>

namespace {

// Without a square the picture is an even dark gray. A square at (40, 30) covers x 40 to 79 and y
// 30 to 69, so its middle is near (60, 50), the point the tests look for.
QImage pictureWithSquare(std::optional<QPoint> square)
{
    QImage picture(320, 240, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 40, 40));
    if (square) {
        // The painter lives in this inner block so that it is done with the picture before the
        // picture is returned.
        QPainter painter(&picture);
        painter.fillRect(QRect(*square, QSize(40, 40)), Qt::white);
    }
    return picture;
}

// A fresh encoder for each frame, so no state passes from one call to the next.
QByteArray frameOf(const QImage& picture, double time)
{
    return EngineFrameEncoder().encode(picture, std::nullopt, time).value();
}

// The stand-in engine as a child process of the test.
class EngineRun {
public:
    explicit EngineRun(const QString& mode = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set in the child's environment only, so runs don't affect each other or the test
        // process. An empty mode is set too, and so replaces one the test process may have
        // inherited.
        environment.insert(QStringLiteral("KELVO_ENGINE_MODE"), mode);
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(KELVO_SIGN_ENGINE_PATH), QStringList());
        EXPECT_TRUE(process_.waitForStarted());
    }

    // Also ends an engine whose test left early at a failed ASSERT. The wait keeps the QProcess
    // from being destroyed while its child still runs.
    ~EngineRun()
    {
        process_.kill();
        process_.waitForFinished();
    }

    // Only queues the bytes: they go out while the event loop runs, which happens in the waits of
    // line() and finish().
    void write(const QByteArray& bytes) { process_.write(bytes); }

    // The next line, without waiting for the engine's input to close: lines
    // must come as soon as they are written.
    std::optional<QByteArray> line()
    {
        if (!QTest::qWaitFor([&] { return process_.canReadLine(); }, 10'000))
            return std::nullopt;
        // canReadLine() promised a whole line, so the last byte is the newline and can be cut off.
        return process_.readLine().chopped(1);
    }

    // Closes the input and waits for the end: the exit status and standard error.
    std::pair<int, QByteArray> finish()
    {
        // The channel closes only once the queued bytes are written, so frames written just before
        // still reach the engine.
        process_.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, 10'000));
        return {process_.exitCode(), process_.readAllStandardError()};
    }

    QByteArray rest() { return process_.readAllStandardOutput(); }

private:
    QProcess process_;
};

// Empty both when no line came in time and when the parser refuses the line, so one ASSERT_TRUE
// covers both.
std::optional<EngineMessage> messageOf(const std::optional<QByteArray>& line)
{
    return line ? EngineMessage::parse(*line) : std::nullopt;
}

// The decoder gets a bare pointer without a length, so the message must hold a whole record.
movement::Record recordOf(const EngineMessage& message)
{
    return movement::decode(reinterpret_cast<const std::uint8_t*>(message.record.constData()));
}

TEST(SignEngineStandIn, ReadyThenOneMeasuredLinePerFrame)
{
    EngineRun engine;
    EXPECT_EQ(engine.line(), QByteArray(R"({"type":"ready","sandboxed":true})"));

    engine.write(frameOf(pictureWithSquare(std::nullopt), 1234.5678901234));
    const std::optional<EngineMessage> still = messageOf(engine.line());
    ASSERT_TRUE(still);
    ASSERT_EQ(still->kind, EngineMessage::Kind::frame);
    EXPECT_EQ(still->time, 1234.5678901234) << "the frame's time comes back unchanged";
    EXPECT_EQ(still->flag, 0);
    const movement::Record first = recordOf(*still);
    EXPECT_EQ(first.sequence, 0u);
    EXPECT_EQ(first.width, 320);
    EXPECT_EQ(first.height, 240);
    EXPECT_EQ(first.amount, 0);
    // 257 × 255 is 65535, so dividing the 16-bit brightness by 257 gives the usual 0 to 255 scale,
    // here the background's 40.
    EXPECT_NEAR(first.brightness / 257.0, 40, 1);

    // A white square appears in the upper left: that is where the motion is.
    engine.write(frameOf(pictureWithSquare(QPoint(40, 30)), 1234.7));
    const std::optional<EngineMessage> moved = messageOf(engine.line());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->flag, 1);
    const movement::Record second = recordOf(*moved);
    EXPECT_EQ(second.sequence, 1u);
    EXPECT_GT(second.amount, 0);
    // Centroids are fractions of the picture's size scaled to 65535: 60 / 320 is about 0.19
    // across, and 50 / 240 about 0.21 down.
    EXPECT_NEAR(second.centroidX / 65535.0, 60.0 / 320, 0.05);
    EXPECT_NEAR(second.centroidY / 65535.0, 50.0 / 240, 0.05);
    EXPECT_GT(second.brightness, first.brightness);
    EXPECT_EQ(second.grid[0], 0) << "the top-left cell lies outside the square";
    // The grid has 32 cells a row. Pixel (60, 50) falls in column 60 * 32 / 320 = 6 and row 50 *
    // 32 / 240 = 6, which is index 6 * 32 + 6 = 198.
    EXPECT_GT(second.grid[(50 * 32 / 240) * 32 + 60 * 32 / 320], 150) << "the square's middle";

    engine.write(frameOf(pictureWithSquare(QPoint(40, 30)), 1234.8));
    const std::optional<EngineMessage> again = messageOf(engine.line());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->flag, 0) << "nothing moved since";
    EXPECT_EQ(recordOf(*again).amount, 0);

    EXPECT_EQ(engine.finish(), std::pair(0, QByteArray()));
}

// Writes the fields one by one, little-endian and unpadded: the mark at 0, then width at 1, height
// at 5, row bytes at 9 and the bits of the time from 13 to 20. The array starts uninitialised, so
// no byte may be left out.
QByteArray headerWith(char mark, quint32 width, quint32 height, quint32 rowBytes, double time)
{
    QByteArray header(EngineFrameEncoder::headerSize, Qt::Uninitialized);
    header[0] = mark;
    qToLittleEndian(width, header.data() + 1);
    qToLittleEndian(height, header.data() + 5);
    qToLittleEndian(rowBytes, header.data() + 9);
    qToLittleEndian(std::bit_cast<quint64>(time), header.data() + 13);
    return header;
}

// The name becomes part of the test's name, so it may hold only letters and digits. The message is
// a piece of the expected error text.
struct BadInput {
    const char* name;
    QByteArray bytes;
    const char* message;
};

class BadInputTable : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTable, EndsWithStatusTwoAndSaysWhy)
{
    EngineRun engine;
    ASSERT_TRUE(engine.line());
    engine.write(frameOf(pictureWithSquare(std::nullopt), 1));  // a good frame first
    engine.write(GetParam().bytes);
    const auto [status, errors] = engine.finish();
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(errors.startsWith("sign engine: ")) << errors.constData();
    EXPECT_TRUE(errors.contains(GetParam().message)) << errors.constData();
    // The ready line was already taken by line(), so the one newline left belongs to the good
    // frame's answer.
    EXPECT_EQ(engine.rest().count('\n'), 1) << "the good frame was answered";
}

// Each case breaks one rule and keeps the other fields in step: 1281 pixels go with 5124 bytes a
// row, so only the width is wrong. Four rows of 16 bytes need 64 bytes of pixels, and the last
// case gives 63.
INSTANTIATE_TEST_SUITE_P(
    Frames, BadInputTable,
    testing::Values(BadInput{"NotTheLetterF", headerWith('G', 4, 4, 16, 0), "letter F"},
                    BadInput{"OnePixelWide", headerWith('F', 1, 4, 4, 0), "width"},
                    BadInput{"TooWide", headerWith('F', 1281, 4, 5124, 0), "width"},
                    BadInput{"OneRowHigh", headerWith('F', 4, 1, 16, 0), "height"},
                    BadInput{"PaddedRows", headerWith('F', 4, 4, 20, 0), "4 bytes a pixel"},
                    BadInput{"TimeNotANumber", headerWith('F', 4, 4, 16, qQNaN()), "finite"},
                    BadInput{"HeaderCutShort", headerWith('F', 4, 4, 16, 0).left(10), "header"},
                    BadInput{"PixelsCutShort", headerWith('F', 4, 4, 16, 0) + QByteArray(63, '\0'), "pixels"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(SignEngineStandIn, ModesForTests)
{
    {
        EngineRun engine(QStringLiteral("unsandboxed"));
        EXPECT_EQ(engine.line(), QByteArray(R"({"type":"ready","sandboxed":false})"));
    }
    {
        EngineRun engine(QStringLiteral("noready"));
        engine.write(frameOf(pictureWithSquare(std::nullopt), 1));
        const std::optional<EngineMessage> first = messageOf(engine.line());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->kind, EngineMessage::Kind::frame);
    }
    {
        EngineRun engine(QStringLiteral("exit-after:1"));
        ASSERT_TRUE(engine.line());
        engine.write(frameOf(pictureWithSquare(std::nullopt), 1));
        ASSERT_TRUE(engine.line());
        // Status 3 tells this end apart from 0 for a closed input and 2 for bad input.
        EXPECT_EQ(engine.finish().first, 3);
    }
    {
        // A misspelt mode ends the engine instead of running it as usual, so a test can't pass in
        // the wrong mode unnoticed.
        EngineRun engine(QStringLiteral("unknown-mode"));
        const auto [status, errors] = engine.finish();
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(errors.contains("unknown-mode")) << errors.constData();
    }
}

// Every malformed line is one the host drops: one message per frame is left.
TEST(SignEngineStandIn, BadLinesAreAllDroppedByTheHost)
{
    EngineRun engine(QStringLiteral("bad-lines"));
    ASSERT_TRUE(engine.line());
    for (double time : {1.0, 2.0}) {
        engine.write(frameOf(pictureWithSquare(std::nullopt), time));
        int lines = 0;
        std::optional<EngineMessage> message;
        while (!message) {
            const std::optional<QByteArray> line = engine.line();
            ASSERT_TRUE(line);
            ++lines;
            message = EngineMessage::parse(*line);
        }
        // The count includes the good line, so at least five malformed ones came before it.
        EXPECT_GT(lines, 5);
        EXPECT_EQ(message->time, time);
    }
    EXPECT_EQ(engine.finish().first, 0);
    // Nothing follows the last good line, so the malformed ones come before their frame's answer.
    EXPECT_TRUE(engine.rest().isEmpty());
}

}  // namespace
