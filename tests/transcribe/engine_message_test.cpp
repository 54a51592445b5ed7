/*
 * Checks how one line of text becomes an EngineMessage and how chunks of bytes become lines. The
 * parse tests are a table: small builders make both the JSON line and the message expected from it
 * out of the same record bytes, and one test body compares the two field by field. The line buffer
 * tests keep one buffer through several reads, since what a read returns depends on the partial
 * line left by the reads before it.
 */
#include "transcribe/engine_message.h"

#include <gtest/gtest.h>

namespace {

// The step of 7 is odd, so the values repeat only after 256 bytes (index 37 gives 259, kept as 3),
// and a record shifted by one byte compares as different.
QByteArray recordOf(qsizetype size)
{
    QByteArray record(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        record[i] = char(i * 7);
    return record;
}

// The rest goes straight after the closing quote of "d", so it must bring its own leading comma;
// an empty one leaves a frame without time and flag.
QByteArray frameLine(const QByteArray& record, const QByteArray& rest = R"(,"t":12.5,"f":1)")
{
    return R"({"type":"frame","d":")" + record.toBase64() + '"' + rest + '}';
}

struct ParseCase {
    const char* name;
    QByteArray line;
    std::optional<EngineMessage> expected;
};

// The kind stays at its default, so the rows for ready lines also check that parse gives that
// kind.
EngineMessage ready(bool sandboxed)
{
    EngineMessage message;
    message.sandboxed = sandboxed;
    return message;
}

EngineMessage frame(double time, quint8 flag)
{
    EngineMessage message;
    message.kind = EngineMessage::Kind::frame;
    message.record = recordOf(EngineMessage::recordSize);
    message.time = time;
    message.flag = flag;
    return message;
}

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsWhatTheHostActsOn)
{
    const ParseCase& c = GetParam();
    const std::optional<EngineMessage> got = EngineMessage::parse(c.line);
    // A mismatch ends the test here; past this line either both are empty or both can be
    // dereferenced.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got)
        return;
    EXPECT_EQ(got->kind, c.expected->kind);
    EXPECT_EQ(got->sandboxed, c.expected->sandboxed);
    EXPECT_EQ(got->record, c.expected->record);
    EXPECT_EQ(got->time, c.expected->time);
    EXPECT_EQ(got->flag, c.expected->flag);
}

const QByteArray record = recordOf(EngineMessage::recordSize);

// A time or flag given as text reads as 0, and so does the flag 1.5; a whole flag outside 0 to 255
// rejects the line instead. The names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTable,
    testing::Values(
        ParseCase{"Ready", R"({"type":"ready","sandboxed":true})", ready(true)},
        ParseCase{"ReadyNotSandboxed", R"({"type":"ready","sandboxed":false})", ready(false)},
        ParseCase{"ReadyWithoutSandboxed", R"({"type":"ready"})", ready(false)},
        ParseCase{"ReadySandboxedAsText", R"({"type":"ready","sandboxed":"true"})", ready(false)},
        ParseCase{"Frame", frameLine(record), frame(12.5, 1)},
        ParseCase{"FrameWithoutTimeAndFlag", frameLine(record, ""), frame(0, 0)},
        ParseCase{"FrameWithTextTimeAndFlag", frameLine(record, R"(,"t":"12.5","f":"1")"), frame(0, 0)},
        ParseCase{"FrameFlagNotWhole", frameLine(record, R"(,"t":1,"f":1.5)"), frame(1, 0)},
        ParseCase{"FrameFlagAtMost255", frameLine(record, R"(,"t":1,"f":255)"), frame(1, 255)},
        ParseCase{"FrameFlag256", frameLine(record, R"(,"t":1,"f":256)"), std::nullopt},
        ParseCase{"FrameFlagNegative", frameLine(record, R"(,"t":1,"f":-1)"), std::nullopt},
        ParseCase{"Record1039Bytes", frameLine(recordOf(1039)), std::nullopt},
        ParseCase{"Record1041Bytes", frameLine(recordOf(1041)), std::nullopt},
        ParseCase{"RecordNotBase64", R"({"type":"frame","d":"@@@@","t":1,"f":1})", std::nullopt},
        ParseCase{"RecordNotText", R"({"type":"frame","d":5,"t":1,"f":1})", std::nullopt},
        ParseCase{"Empty", "", std::nullopt},
        ParseCase{"NotJson", "ready", std::nullopt},
        ParseCase{"NotAnObject", R"(["type","ready"])", std::nullopt},
        ParseCase{"TypeNotText", R"({"type":1})", std::nullopt},
        ParseCase{"OtherType", R"({"type":"progress"})", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(EngineLineBuffer, CutsLinesAcrossReads)
{
    EngineLineBuffer buffer;
    EXPECT_EQ(buffer.take("{\"a\":1}\n{\"b\""), QList<QByteArray>{"{\"a\":1}"});
    EXPECT_EQ(buffer.take(":2}"), QList<QByteArray>{}) << "a partial line waits";
    // The first newline completes the line begun two reads earlier; the second has nothing before
    // it and still counts as an empty line.
    EXPECT_EQ(buffer.take("\n\nthird\nfourth\n"), (QList<QByteArray>{"{\"b\":2}", "", "third", "fourth"}));
    EXPECT_EQ(buffer.take(""), QList<QByteArray>{});
    EXPECT_EQ(buffer.take("\n"), QList<QByteArray>{""});
}

TEST(EngineLineBuffer, DropsARunawayLineAndGoesOn)
{
    EngineLineBuffer buffer;
    // Two of these chunks exceed longestLine by one or two bytes, so the second read passes the
    // limit and the third arrives while the line is already being dropped.
    const QByteArray chunk(EngineLineBuffer::longestLine / 2 + 1, 'x');
    EXPECT_TRUE(buffer.take(chunk).isEmpty());
    EXPECT_TRUE(buffer.take(chunk).isEmpty());
    EXPECT_TRUE(buffer.take(chunk).isEmpty());
    EXPECT_EQ(buffer.take("end of it\nnext\n"), QList<QByteArray>{"next"});
    EXPECT_EQ(buffer.take(QByteArray(EngineLineBuffer::longestLine, 'y') + "\nshort\n"),
              (QList<QByteArray>{QByteArray(EngineLineBuffer::longestLine, 'y'), "short"}))
        << "a long line that comes whole is kept";
}

}  // namespace
